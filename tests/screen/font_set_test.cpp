/*
 * Checks the table from point sizes to font heights, and that a FontSet makes its fonts from that
 * table and deletes them when it goes. The tests look at the font objects behind the handles.
 */
#include "screen/font_set.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gdi/gdi_objects.h"

namespace {

struct HeightCase {
    int points;
    int height;
};

// At 96 dots per inch a height is points * 96 / 72: 8 points give 10.67, so -11, and 10 give
// 13.33, so -13.
const HeightCase HeightCases[] = {{0, 0}, {1, -1}, {8, -11}, {10, -13}, {11, -15}, {12, -16},
                                  {18, -24}, {24, -32}, {36, -48}, {72, -96}};

TEST(FontHeights, AreMinusPointsAtNinetySixDotsPerInchRounded) {
    for (const HeightCase& c : HeightCases) EXPECT_EQ(FontHeights[c.points], c.height) << c.points << " points";
}

// Gives null once the font is deleted, which the last test relies on.
const HFONT__* FontObject(HFONT font) {
    return static_cast<const HFONT__*>(platform::core::FindGdiObject(font, platform::core::GdiKind::Font));
}

TEST(FontSet, MakesTheFaceInEachSizeInOrder) {
    const FontSet fonts("arial bold");
    for (int entry = 0; entry < FontSet::SizeCount; ++entry) {
        SCOPED_TRACE(entry);
        const HFONT__* font = FontObject(fonts.Font(entry));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->height, FontHeights[FontSet::Sizes[entry]]);
        EXPECT_STREQ(font->face, "arial bold");
    }
    EXPECT_EQ(FontObject(fonts.Font(1))->height, -13) << "entry 1, the dialogs' font, is 10 points";
    // An entry just outside either end gives null.
    EXPECT_EQ(fonts.Font(-1), nullptr);
    EXPECT_EQ(fonts.Font(FontSet::SizeCount), nullptr);
}

TEST(FontSet, DeletesItsFontsWithIt) {
    HFONT first = nullptr;
    {
        const FontSet fonts("arial bold");
        // The handle outlives the set, so it can be looked up after the block ends.
        first = fonts.Font(0);
        ASSERT_NE(FontObject(first), nullptr);
    }
    EXPECT_EQ(FontObject(first), nullptr);
}

}  // namespace
