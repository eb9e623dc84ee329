/*
 * Runs fills and wipes on a window of the headless host and checks what becomes of sounds and
 * messages meanwhile. The fixture loads the program's own sounds and builds a page of 844 by 588;
 * the tests then read the host's sound records, or the list that the window procedure fills. That
 * list is shared by all the tests, so it is emptied before a run that is judged by it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "diag/log.h"
#include "music/sound_effects.h"
#include "pages/load_pages.h"
#include "platform/resources/resource_store.h"
#include "platform/headless/headless_host.h"
#include "platform/resource_table.h"
#include "tests/pages/page_fixture.h"

namespace {

std::vector<UINT> Received;

// Paint and erase messages stay out of the list, so the number of redraws during a flood does not
// change what is compared.
LRESULT RecordingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT && message != WM_ERASEBKGND) Received.push_back(message);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Gives null when the sound is not found. The tests compare addresses, so a match means that the
// resource's own bytes were played.
const std::uint8_t* SoundData(int number) {
    HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(number), "WAVE");
    return resource ? static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, resource))) : nullptr;
}

// A full page floods on a window of the headless host with the program's own sounds.
class FloodProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetHost(&host);
        platform::core::SetResourceTable(pintaloo_resources, pintaloo_resource_count);
        OpenLog();
        LoadSoundEffects(GetModuleHandleA(nullptr));
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = RecordingWindowProc;
        cls.lpszClassName = "FloodTestMain";
        RegisterClassExA(&cls);
        window = CreateWindowExA(0, "FloodTestMain", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        SetPage(pages, Art(588, std::string(844, '.')));
        // Creating the window has already sent it messages, which belong to no test.
        Received.clear();
    }
    void TearDown() override {
        DestroyWindow(window);
        platform::SetHost(nullptr);
        CloseLogForTests();
    }

    TempFolder folder;
    platform::headless::HeadlessHost host;
    HWND window = nullptr;
    LoadPages pages;
};

TEST_F(FloodProgramTest, ALongFillLoopsItsSoundFromTheFirstFrameAfter450Ms) {
    ASSERT_NE(SoundData(35), nullptr);
    pages.FillPicDib(window, 0, 0, 30);
    const auto records = host.Sounds().Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_FALSE(records[0].loop);
    EXPECT_NE(records[0].data, SoundData(35));
    EXPECT_EQ(records[1].data, SoundData(35));
    EXPECT_TRUE(records[1].loop);
    const std::uint64_t loopAfterUs = records[1].micros - records[0].micros;
    // The loop has to start between 450,000 and 481,250 microseconds after the start sound.
    EXPECT_GT(loopAfterUs, 450'000u);
    EXPECT_LT(loopAfterUs, 450'000u + 2 * 15'625u) << "the first frame past the deadline";
    EXPECT_TRUE(records[2].stop);
}

// Only three pixels lie inside the outline, so the fill is over before a loop is due: the start
// sound is the single record, with no stop after it.
TEST_F(FloodProgramTest, AShortFillNeverLoops) {
    SetPage(pages, {"#####", "#...#", "#####", "....."});
    pages.FillPicDib(window, 1, 1, 30);
    const auto records = host.Sounds().Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0].loop);
}

TEST_F(FloodProgramTest, TheWipeLoopsSound36AfterItsStartSound) {
    pages.ClearPicDib(window);
    const auto records = host.Sounds().Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].data, SoundData(37));
    EXPECT_EQ(records[1].data, SoundData(36));
    EXPECT_TRUE(records[1].loop);
    EXPECT_GT(records[1].micros - records[0].micros, 450'000u);
    EXPECT_TRUE(records[2].stop);
}

// Commands, keys, characters and clicks are dropped, the private message and the timer reach the
// window during the flood, and close and quit are still queued at its end. Two WM_CLOSE go in the
// first time, but one comes back.
TEST_F(FloodProgramTest, MessagesDuringAFloodCannotChangeThePageAndCloseWaitsForItsEnd) {
    constexpr UINT kPrivate = WM_USER + 7;
    for (UINT message : {UINT(WM_COMMAND), UINT(WM_KEYDOWN), UINT(WM_CHAR), UINT(WM_LBUTTONDOWN), UINT(WM_CLOSE),
                         kPrivate, UINT(WM_CLOSE), UINT(WM_TIMER)})
        PostMessageA(window, message, 0, 0);
    PostQuitMessage(3);
    // The plus turns each lambda into a plain function pointer; without it their types would
    // differ and could not share one list.
    for (auto flood : {+[](LoadPages& p, HWND w) { p.FillPicDib(w, 0, 0, 30); },
                       +[](LoadPages& p, HWND w) { p.ClearPicDib(w); }}) {
        Received.clear();
        flood(pages, window);
        EXPECT_EQ(Received, (std::vector<UINT>{kPrivate, WM_TIMER}));
        std::vector<UINT> after;
        std::vector<WPARAM> quitCodes;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // PeekMessageA leaves WM_PAINT in place while the window has an area to redraw, so
            // going on could loop for ever. Nothing read here is dispatched, so WM_CLOSE does not
            // destroy the window the second flood needs.
            if (msg.message == WM_PAINT) break;
            after.push_back(msg.message);
            if (msg.message == WM_QUIT) quitCodes.push_back(msg.wParam);
        }
        EXPECT_EQ(after, (std::vector<UINT>{WM_CLOSE, WM_QUIT}));
        EXPECT_EQ(quitCodes, (std::vector<WPARAM>{3}));
        // Put them back for the wipe.
        PostMessageA(window, WM_CLOSE, 0, 0);
        PostMessageA(window, kPrivate, 0, 0);
        PostMessageA(window, WM_TIMER, 0, 0);
        PostMessageA(window, WM_COMMAND, 0, 0);
        PostQuitMessage(3);
    }
}

}  // namespace
