// The single instance between two processes of one session: the named mutex tells the second start
// that a copy runs, the 4-byte value the first wrote reaches it through the named mapping, and the
// running copy's window answers the second start's request.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/instance.h"
#include "platform/instance/instance_channel.h"
#include "platform/win32/native_window.h"
#include "platform/win32/tests/child_process.h"

namespace {

constexpr const char* kName = "ZIRKOWIN20S-unit-test";
constexpr const char* kChannelName = "ZIRKOWIN20S-unit-test-channel";
using platform::win32::testing::IsChild;
using platform::win32::testing::RunChild;
using platform::win32::testing::RunChildTakingMessages;

// The second start's part, run by the test below in a process of its own: 0 when it found the
// running copy and its value, 1 and 2 for what it missed.
TEST(SingleInstanceChild, FindsTheRunningCopy) {
    if (!IsChild("second-start")) GTEST_SKIP() << "the other process's half of SingleInstance";
    HANDLE h = CreateMutexA(nullptr, TRUE, kName);
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    const DWORD value = SharedInstanceData();
    CloseHandle(h);
    std::exit(!existed ? 1 : value != 0x10010 ? 2 : 0);
}

TEST(SingleInstanceChild, IsAloneOnceTheFirstEnded) {
    if (!IsChild("after-the-first")) GTEST_SKIP() << "the other process's half of SingleInstance";
    HANDLE h = CreateMutexA(nullptr, TRUE, kName);
    const bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    CloseHandle(h);
    std::exit(existed ? 1 : 0);
}

TEST(SingleInstance, ASecondStartFindsTheFirstAndItsWindow) {
    HANDLE h = CreateMutexA(nullptr, TRUE, kName);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(ReleaseMutex(h));
    SharedInstanceData() = 0x10010;
    EXPECT_EQ(RunChild("SingleInstanceChild.FindsTheRunningCopy", "second-start"), 0);
    // Within the process a second call is told so too, as the system's mutex would.
    HANDLE again = CreateMutexA(nullptr, TRUE, kName);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_EQ(again, h);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_EQ(RunChild("SingleInstanceChild.IsAloneOnceTheFirstEnded", "after-the-first"), 0);
}

// The later start's half of the test below: one window call asked of the running copy. 0 when it
// was answered (the window is not one of the running copy's, so the call's result is 0), 1 when no
// answer came, 2 when no running copy was found.
TEST(SingleInstanceChild, AsksTheRunningCopy) {
    if (!IsChild("ask")) GTEST_SKIP() << "the other process's half of SingleInstance";
    HANDLE h = CreateMutexA(nullptr, TRUE, kChannelName);
    if (GetLastError() != ERROR_ALREADY_EXISTS) std::exit(2);
    int result = -1;
    const bool answered = platform::core::ForwardWindowCall(0x7F7F, "iconic", 0, &result);
    CloseHandle(h);
    std::exit(answered && result == 0 ? 0 : 1);
}

// The running copy answers inside the WM_COPYDATA the later start sends, on its window thread. This
// process meanwhile takes only its window messages from the system, never the program's queue,
// whose regular poll would take the request too late for an answer: a later start that got none
// would raise nothing and leave the user with no window.
TEST(SingleInstance, TheRunningCopysWindowAnswersALaterStartWhileItsMessageIsHandled) {
    platform::win32::NativeWindow window([](void*, const platform::win32::NativeEvent&) {}, nullptr, 1024, 768);
    std::string error;
    ASSERT_TRUE(window.Open(&error)) << error;
    HANDLE h = CreateMutexA(nullptr, TRUE, kChannelName);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_EQ(RunChildTakingMessages("SingleInstanceChild.AsksTheRunningCopy", "ask"), 0);
    EXPECT_TRUE(CloseHandle(h));
}

}  // namespace
