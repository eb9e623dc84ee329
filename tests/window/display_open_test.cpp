// The host's display is opened by the first top-level window and by nothing before it, so a program
// that ends before creating its window (a second start) never touches the display.
#include <gtest/gtest.h>

#include "platform/headless/headless_host.h"
#include "platform/platform.h"
#include "tests/window/window_fixture.h"

namespace {

// Counts how often the window system asks the host for its display and lets a test refuse it. The
// fixture installs this host before each test, registers a class that uses the shared recording
// procedure, and empties the shared log. The tests then create windows and compare the count, the
// returned handle, the last error and the logged messages.
class DisplayHost : public platform::headless::HeadlessHost {
public:
    bool OpenDisplay() override {
        ++opens;
        return hasDisplay;
    }
    int opens = 0;
    bool hasDisplay = true;
};

class DisplayOpen : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetHost(&host);
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof(cls);
        cls.lpfnWndProc = RecordingProc;
        cls.lpszClassName = "DisplayOpenRecorder";
        RegisterClassExA(&cls);
        Log().clear();
    }
    // The host is a member of the fixture, so it is detached before it is destroyed.
    void TearDown() override { platform::SetHost(nullptr); }
    HWND Create(DWORD style, HWND parent) {
        return CreateWindowExA(0, "DisplayOpenRecorder", "", style, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
    }
    DisplayHost host;
};

TEST_F(DisplayOpen, ATopLevelWindowAsksForTheDisplayAndAChildDoesNot) {
    EXPECT_EQ(host.opens, 0) << "nothing before the first window";
    HWND top = Create(WS_POPUP, nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(host.opens, 1);
    HWND child = Create(WS_CHILD, top);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(host.opens, 1) << "a child window needs no display of its own";
    DestroyWindow(top);
}

TEST_F(DisplayOpen, WithoutADisplayNoTopLevelWindowIsCreated) {
    host.hasDisplay = false;
    // Cleared first, so that the error checked below must come from this creation.
    SetLastError(0);
    EXPECT_EQ(Create(WS_POPUP, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
    for (const Seen& s : Log()) EXPECT_NE(s.msg, static_cast<UINT>(WM_CREATE)) << "the window procedure never ran";
}

}  // namespace
