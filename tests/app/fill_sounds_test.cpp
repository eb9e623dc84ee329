// Each fill starts with one of the sounds 1 to 34, and no sound comes twice before all have come.
#include <gtest/gtest.h>

#include <map>

#include "app/app_globals.h"
#include "pages/load_pages.h"
#include "screen/button_layout.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

constexpr int kStartSounds = 34;

class FillSounds : public ProgramTest {};

TEST_F(FillSounds, ThirtyFourFillsPlayEveryStartSoundOnce) {
    Start();
    EnterColouringScreen();
    const POINT area = FillablePoint();
    ForgetSounds();
    for (int fill = 0; fill < kStartSounds; ++fill) {
        // The same area in two shades by turns, so that every press fills.
        Command(static_cast<WPARAM>(ShadeButtons[3 + fill % 2].id));
        ClickPage(area);
        ASSERT_EQ(LoadPages::Instance().Pixel(area.x, area.y), ColourIndex) << "fill " << fill;
    }
    std::map<int, int> plays;
    for (int number : SoundsPlayed())
        if (number >= 1 && number <= kStartSounds) ++plays[number];
    for (int number = 1; number <= kStartSounds; ++number) EXPECT_EQ(plays[number], 1) << "sound " << number;
}

}  // namespace
}  // namespace app_test
