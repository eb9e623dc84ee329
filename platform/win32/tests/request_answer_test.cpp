// A later start's request line reaches the running copy's window and the answer's number comes
// back through WM_COPYDATA's result, in the low 32 bits that 32-bit and 64-bit programs both carry.
#include <gtest/gtest.h>

#include <string>

#include "platform/instance/win32/native_instance.h"
#include "platform/win32/native_window.h"

namespace {

// Set by the test before each request; read by the window's procedure while the request is handled.
std::string reply;
bool replies = true;
std::string received;

bool Handler(const std::string& request, std::string* answer) {
    received = request;
    if (!replies) return false;
    *answer = reply;
    return true;
}

// The running copy's window is the program's own, on this thread: the request goes straight to its
// window procedure, as it goes on the running copy's window thread.
TEST(RequestAnswer, TheNumberComesBackAsTheRunningCopyAnsweredIt) {
    platform::win32::NativeWindow window([](void*, const platform::win32::NativeEvent&) {}, nullptr, 1024, 768);
    std::string error;
    ASSERT_TRUE(window.Open(&error)) << error;
    platform::win32::SetRequestHandler(&Handler);
    struct Case {
        const char* reply;
        bool answered;
        const char* seen;
    };
    // The window calls answer 0, 1 or a previous show state; the carried range is 30-bit signed.
    const Case cases[] = {
        {"0\n", true, "0"},          {"1", true, "1"},
        {"-1", true, "-1"},          {"536870911", true, "536870911"},
        {"-536870912", true, "-536870912"},
        {"536870912", false, ""},    {"not a number", false, ""},
    };
    for (const Case& c : cases) {
        reply = c.reply;
        replies = true;
        std::string answer;
        EXPECT_EQ(platform::win32::AskRunningCopy("show 42 5\n", 2000, &answer), c.answered) << c.reply;
        EXPECT_EQ(answer, c.seen) << c.reply;
    }
    EXPECT_EQ(received, "show 42 5\n");

    replies = false;
    std::string answer;
    EXPECT_FALSE(platform::win32::AskRunningCopy("show 42 5\n", 2000, &answer)) << "a request left unanswered";
    platform::win32::SetRequestHandler(nullptr);
    EXPECT_FALSE(platform::win32::AskRunningCopy("show 42 5\n", 2000, &answer)) << "a copy with no channel open";
}

TEST(RequestAnswer, NoRunningCopyNoAnswer) {
    std::string answer;
    EXPECT_FALSE(platform::win32::AskRunningCopy("show 42 5\n", 200, &answer));
}

}  // namespace
