/*
 * Checks the button tables of the colouring screen and the selection the program starts with.
 * BoxOf turns table rows into rectangles, FrameItems gathers them with the title strip, and
 * Overlap compares them with the page and with one another. The tables and globals are read as
 * they stand, without a window or any set-up.
 */
#include "screen/button_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Box {
    std::string name;
    RECT rect;
};

Box BoxOf(const ControlRecord& row) {
    return Box{"button " + std::to_string(row.id), RECT{row.x, row.y, row.x + row.width, row.y + row.height}};
}

bool Overlap(const RECT& a, const RECT& b) {
    // Right and bottom edges are exclusive, so rectangles that only touch do not overlap: an item
    // ending at y 90 clears a page that starts at y 90.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Everything on the colouring screen's frame: its 40 buttons and the title strip.
std::vector<Box> FrameItems() {
    std::vector<Box> items;
    // Row 0 is left out because it is the OK button, which sits on the intro picture and so inside
    // the page area.
    for (int row = 1; row < CommandButtonCount; ++row) items.push_back(BoxOf(CommandButtons[row]));
    for (const ControlRecord& row : FamilyButtons) items.push_back(BoxOf(row));
    for (const ControlRecord& row : ShadeButtons) items.push_back(BoxOf(row));
    items.push_back(Box{"title strip", RECT{414, 701, 414 + 196, 701 + 48}});
    return items;
}

TEST(ButtonLayout, EveryColouringScreenButtonLiesOnTheFrameOutsideThePage) {
    const RECT page{90, 90, 934, 678};
    for (const Box& item : FrameItems()) {
        SCOPED_TRACE(item.name);
        EXPECT_GE(item.rect.left, 0);
        EXPECT_GE(item.rect.top, 0);
        EXPECT_LE(item.rect.right, 1024);
        EXPECT_LE(item.rect.bottom, 768);
        EXPECT_FALSE(Overlap(item.rect, page));
    }
}

TEST(ButtonLayout, NoTwoFrameItemsOverlap) {
    const std::vector<Box> items = FrameItems();
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t j = i + 1; j < items.size(); ++j)
            EXPECT_FALSE(Overlap(items[i].rect, items[j].rect)) << items[i].name << " and " << items[j].name;
}

TEST(ButtonLayout, NeighbouringShadesKeepAOnePixelGap) {
    for (int shade = 1; shade < ShadeButtonCount; ++shade) {
        const ControlRecord& a = ShadeButtons[shade - 1];
        const ControlRecord& b = ShadeButtons[shade];
        // Along a straight edge one of the differences is zero, so the sum is the pitch whichever
        // way the walk runs.
        const int step = std::abs(b.x - a.x) + std::abs(b.y - a.y);
        // Walking around the frame, each shade is one pitch from the last, except across the gap in
        // the bottom edge that holds Up, the title strip and Down.
        if (shade != 14) {
            EXPECT_EQ(step, 65) << "shade " << shade;
        }
    }
}

TEST(ButtonLayout, OkButtonSitsOnTheIntroPictureCentredOnItsAxis) {
    const ControlRecord& ok = CommandButtons[0];
    EXPECT_EQ(ok.x + ok.width / 2, 512);
    EXPECT_GE(ok.x, 282);
    EXPECT_LE(ok.x + ok.width, 282 + 460);
    EXPECT_GE(ok.y, 150);
    EXPECT_LE(ok.y + ok.height, 150 + 468);
}

TEST(ButtonLayout, InitialSelectionIsFamilyOneShadeZero) {
    EXPECT_EQ(CurrentFamilyId, 2001);
    // Family 2001 gives a base of (2001 - 2000) * 28 = 28, and shade 2008 adds 0 + 1, hence index
    // 29 below.
    EXPECT_EQ(ShadeBase, (CurrentFamilyId - 2000) * 28);
    EXPECT_EQ(CurrentShadeId, 2008);
    EXPECT_EQ(ColourIndex, ShadeBase + (CurrentShadeId - 2008) + 1);
    EXPECT_EQ(ColourIndex, 29);
}

}  // namespace
