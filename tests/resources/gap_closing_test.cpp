// The generator closes the gaps a fill would leak through: two rooms joined by a gap of up to six
// pixels in the wall between them become two areas, and a wider doorway is left as it is. The
// pictures are drawn here by hand; the areas are counted by this test's own flood.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/resgen/page_art.h"

namespace {

// Two rooms of 29 x 28 pixels inside a frame, with a wall at x = 30 that has a gap of `gap` rows
// starting at row 8.
resgen::LineArt TwoRooms(int gap) {
    resgen::LineArt art;
    art.width = 61;
    art.height = 30;
    art.ink.assign(static_cast<std::size_t>(art.width) * art.height, 0);
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x) {
            const bool frame = x == 0 || y == 0 || x == art.width - 1 || y == art.height - 1;
            const bool wall = x == 30 && !(y >= 8 && y < 8 + gap);
            art.ink[static_cast<std::size_t>(y) * art.width + x] = frame || wall;
        }
    return art;
}

// The number of paper areas, four-way connected.
int Areas(const resgen::LineArt& art) {
    std::vector<std::uint8_t> seen(art.ink.begin(), art.ink.end());
    int areas = 0;
    for (int start = 0; start < art.width * art.height; ++start) {
        if (seen[start]) continue;
        ++areas;
        std::vector<int> stack{start};
        seen[start] = 1;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % art.width;
            for (int next : {x > 0 ? at - 1 : -1, x + 1 < art.width ? at + 1 : -1, at - art.width, at + art.width})
                if (next >= 0 && next < art.width * art.height && !seen[next]) {
                    seen[next] = 1;
                    stack.push_back(next);
                }
        }
    }
    return areas;
}

TEST(GapClosing, AGapOfUpToSixPixelsIsClosedInsideTheGapAndAWiderOneIsLeft) {
    const struct {
        int gap;
        bool closed;
    } cases[] = {{1, true}, {2, true}, {4, true}, {6, true}, {7, false}, {12, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("gap of " + std::to_string(c.gap));
        const resgen::LineArt before = TwoRooms(c.gap);
        ASSERT_EQ(Areas(before), 1);
        resgen::LineArt after = before;
        EXPECT_EQ(resgen::CloseNarrowGaps(after), c.closed ? 1 : 0);
        EXPECT_EQ(Areas(after), c.closed ? 2 : 1);
        // New ink only in the gap, or beside it by a pixel where the two sides' claims meet.
        for (int y = 0; y < after.height; ++y)
            for (int x = 0; x < after.width; ++x) {
                if (after.isInk(x, y) == before.isInk(x, y)) continue;
                EXPECT_TRUE(c.closed) << "ink added at " << x << "," << y;
                EXPECT_TRUE(x >= 29 && x <= 31 && y >= 8 && y < 8 + c.gap) << "ink added at " << x << "," << y;
            }
    }
}

}  // namespace
