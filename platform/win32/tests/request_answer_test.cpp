// A later start's request line reaches the running copy's window and the answer's number comes
// back through WM_COPYDATA's result, in the low 32 bits that 32-bit and 64-bit programs both carry.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/win32/native_instance.h"

namespace {

// Set by the test before each request; read on the window thread while the test waits for it.
std::string reply;
bool replies = true;
std::string received;

bool Handler(const std::string& request, std::string* answer) {
    received = request;
    if (!replies) return false;
    *answer = reply;
    return true;
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    std::intptr_t result = 0;
    if (platform::win32::HandleRequestMessage(msg, wParam, lParam, &result)) return static_cast<LRESULT>(result);
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The running copy's window, on a thread of its own as the first copy's window thread is.
class RunningCopy {
public:
    RunningCopy() {
        thread_ = std::thread([this] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = Proc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"Pintaloo20Window";
            RegisterClassW(&wc);
            HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"Pintaloo", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                        wc.hInstance, nullptr);
            threadId_ = GetCurrentThreadId();
            ready_ = hwnd ? 1 : -1;
            MSG msg;
            while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
            if (hwnd) DestroyWindow(hwnd);
            UnregisterClassW(wc.lpszClassName, wc.hInstance);
        });
        while (ready_ == 0) Sleep(1);
    }
    ~RunningCopy() {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    bool Ready() const { return ready_ == 1; }

private:
    std::thread thread_;
    std::atomic<DWORD> threadId_{0};
    std::atomic<int> ready_{0};
};

TEST(RequestAnswer, TheNumberComesBackAsTheRunningCopyAnsweredIt) {
    RunningCopy copy;
    ASSERT_TRUE(copy.Ready());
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
