// The single instance between two processes of one session: the named mutex tells the second start
// that a copy runs, and the 4-byte value the first wrote reaches it through the named mapping.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/instance.h"
#include "platform/win32/tests/child_process.h"

namespace {

constexpr const char* kName = "ZIRKOWIN20S-unit-test";
using platform::win32::testing::IsChild;
using platform::win32::testing::RunChild;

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

}  // namespace
