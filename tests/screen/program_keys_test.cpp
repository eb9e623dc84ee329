// Keys on the intro and on the colouring screen, seen on the screen of the whole program.
#include <gtest/gtest.h>

#include <vector>

#include "app/app_globals.h"
#include "program_fixture.h"
#include "screen/button_layout.h"
#include "screen/frame_bitmaps.h"

namespace {

// A ch of 0 stands for a key that types no character, such as an arrow. The intro test passes on
// only vk and ch; repeat matters on the colouring screen, where it marks a key-down that comes
// from holding the key.
struct KeyPress {
    UINT vk;
    char ch;
    bool repeat;
};

struct IntroKeyCase {
    const char* what;
    KeyPress key;
    bool leavesIntro;
};

// GoogleTest finds this overload by the argument's type and names the case in a failure message
// instead of dumping its bytes.
void PrintTo(const IntroKeyCase& c, std::ostream* os) { *os << c.what; }

class KeysOnTheIntro : public screen_test::ProgramScreens, public ::testing::WithParamInterface<IntroKeyCase> {};

TEST_P(KeysOnTheIntro, OnlyEnterAndSpacePressOk) {
    const IntroKeyCase& c = GetParam();
    program->Key(c.key.vk, c.key.ch);
    ASSERT_TRUE(program->WaitIdle());

    EXPECT_FALSE(program->Finished());
    // For Q, leavesIntro is false, so the OK window must still exist and the family button must
    // still be missing.
    EXPECT_EQ(CommandButtons[0].window == nullptr, c.leavesIntro) << "the OK button goes with the intro";
    EXPECT_EQ(FamilyButtons[0].window != nullptr, c.leavesIntro);
    if (c.leavesIntro) {
        EXPECT_TRUE(ScreenShows(414, 701, 196, 48, TitlesBitmap, 0, 48));
    }
}

// The lambda turns what into part of the test's name, so each label must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, KeysOnTheIntro,
                         ::testing::Values(IntroKeyCase{"Enter", {VK_RETURN, '\r', false}, true},
                                           IntroKeyCase{"Space", {VK_SPACE, ' ', false}, true},
                                           IntroKeyCase{"Q", {'Q', 'q', false}, false},
                                           IntroKeyCase{"I", {'I', 'i', false}, false},
                                           IntroKeyCase{"Right", {VK_RIGHT, 0, false}, false}),
                         [](const auto& info) { return std::string(info.param.what); });

struct PageKeyCase {
    const char* what;
    std::vector<KeyPress> keys;
    int titleCell;  // the first page shows cell 1; cell 0 belongs to the last page
};

void PrintTo(const PageKeyCase& c, std::ostream* os) { *os << c.what; }

class KeysOnTheColouringScreen : public screen_test::ProgramScreens,
                                 public ::testing::WithParamInterface<PageKeyCase> {};

TEST_P(KeysOnTheColouringScreen, MovePagesOrLeaveTheScreenAsItWas) {
    const PageKeyCase& c = GetParam();
    EnterColouringScreen();
    // Every seventh pixel both ways gives 147 x 110 samples, enough to notice a repaint without
    // reading the whole screen.
    std::vector<std::uint32_t> before;
    for (int y = 0; y < 768; y += 7)
        for (int x = 0; x < 1024; x += 7) before.push_back(program->Pixel(x, y));

    // Only the last key is released, so Right followed by two repeats looks like one long press.
    // The list must not be empty, because back() is read after the loop.
    for (const KeyPress& key : c.keys) program->KeyDown(key.vk, key.ch, key.repeat);
    program->KeyUp(c.keys.back().vk);
    ASSERT_TRUE(program->WaitIdle());

    EXPECT_TRUE(ScreenShows(414, 701, 196, 48, TitlesBitmap, 0, 48 * c.titleCell));
    // Only keys that should do nothing expect cell 1, so only they can demand identical samples; a
    // page change repaints.
    if (c.titleCell == 1) {
        std::vector<std::uint32_t> after;
        for (int y = 0; y < 768; y += 7)
            for (int x = 0; x < 1024; x += 7) after.push_back(program->Pixel(x, y));
        EXPECT_EQ(after, before) << "the screen is unchanged";
    }
}

const KeyPress Right{VK_RIGHT, 0, false};
const KeyPress RightRepeated{VK_RIGHT, 0, true};

// Left from the first page wraps round to the last, hence cell 0. A held Right makes three moves
// from cell 1 and ends on cell 4.
INSTANTIATE_TEST_SUITE_P(
    , KeysOnTheColouringScreen,
    ::testing::Values(PageKeyCase{"Right", {Right}, 2}, PageKeyCase{"Down", {{VK_DOWN, 0, false}}, 2},
                      PageKeyCase{"PageDown", {{VK_NEXT, 0, false}}, 2}, PageKeyCase{"Left", {{VK_LEFT, 0, false}}, 0},
                      PageKeyCase{"Up", {{VK_UP, 0, false}}, 0}, PageKeyCase{"PageUp", {{VK_PRIOR, 0, false}}, 0},
                      PageKeyCase{"HeldRightWalksPages", {Right, RightRepeated, RightRepeated}, 4},
                      PageKeyCase{"Enter", {{VK_RETURN, '\r', false}}, 1},
                      PageKeyCase{"Space", {{VK_SPACE, ' ', false}}, 1}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
