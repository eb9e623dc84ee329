// Translated titles laid out in their cell: every English title fits the box the translations are
// held to (so the box is the design's), the ways a title may be set, and which one a title gets.
#include <gtest/gtest.h>

#include "tools/resgen/title_layout.h"

namespace {

using namespace resgen;

class TitleLayoutTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        src_ = new ArtSources{PINTALOO_SOURCE_DIR "/resources/art", PINTALOO_SOURCE_DIR "/resources/pages"};
        auto frame = RenderArt(*src_, "frame.svg", 1024, 768);
        ASSERT_TRUE(frame);
        Backdrops backdrops;
        backdrops.frame = Opaque(*frame, {255, 255, 255, 255});
        renderer_ = new TitleRenderer(*src_, TitleBackdrop(backdrops));
    }
    static ArtSources* src_;
    static TitleRenderer* renderer_;
};
ArtSources* TitleLayoutTest::src_ = nullptr;
TitleRenderer* TitleLayoutTest::renderer_ = nullptr;

TEST_F(TitleLayoutTest, EveryEnglishTitleFitsTheBoxAtItsSize) {
    const auto names = ReadTitleNames(*src_);
    ASSERT_TRUE(names);
    for (const std::string& name : *names) {
        SCOPED_TRACE(name);
        const int size = name.size() <= 7 ? 30 : name.size() <= 9 ? 25 : 20;
        const auto ink = renderer_->Ink({size, {name}});
        ASSERT_TRUE(ink);
        EXPECT_TRUE(ink->within(kTitleTextBox))
            << ink->left << "," << ink->top << " to " << ink->right << "," << ink->bottom;
    }
}

TEST(TitleLayouts, OneLineFirstThenTwoAtASpaceOrAfterAHyphen) {
    struct Case {
        const char* name;
        std::vector<std::string> twoLines;  // empty: the title cannot be broken
    } const cases[] = {
        {"Katze", {}},
        {"Pez payaso", {"Pez", "payaso"}},
        {"Cheval-bascule", {"Cheval-", "bascule"}},
        {"Le gros bonhomme", {"Le gros", "bonhomme"}},  // the break nearest the middle
        {"-Ente-", {}},                                 // a hyphen at either end is no break
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TitleLayout> layouts = TitleLayouts(c.name);
        ASSERT_FALSE(layouts.empty());
        EXPECT_EQ(layouts.front().size, 30);
        EXPECT_EQ(layouts.front().lines, std::vector<std::string>{c.name});
        std::vector<std::string> broken;
        for (const TitleLayout& layout : layouts)
            if (layout.lines.size() == 2) broken = layout.lines;
        EXPECT_EQ(broken, c.twoLines);
        for (std::size_t i = 1; i < layouts.size(); ++i) {
            if (layouts[i].lines.size() == layouts[i - 1].lines.size()) {
                EXPECT_LT(layouts[i].size, layouts[i - 1].size) << "sizes only go down";
            }
        }
    }
}

TEST_F(TitleLayoutTest, EachTitleGetsTheFirstLayoutThatFits) {
    struct Case {
        const char* name;
        int lines;  // 0: nothing fits
        int smallest, largest;  // the sizes it may get
    } const cases[] = {
        {"Katze", 1, 30, 30},
        {"Schmetterling", 1, 16, 25},    // one long word: smaller, on one line
        {"Pupazzo di neve", 1, 16, 20},  // fits one line at a smaller size
        {"Kleine bunte Schneeflocke", 2, 14, 16},
        {"Ördek", 1, 30, 30},  // the accent clears the top with the word lowered
        {"Donaudampfschifffahrtsgesellschaft", 0, 0, 0},  // one word no size holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = renderer_->Fitted(c.name);
        if (c.lines == 0) {
            EXPECT_FALSE(layout);
            continue;
        }
        ASSERT_TRUE(layout);
        EXPECT_EQ(static_cast<int>(layout->lines.size()), c.lines);
        EXPECT_GE(layout->size, c.smallest);
        EXPECT_LE(layout->size, c.largest);
        const auto ink = renderer_->Ink(*layout);
        ASSERT_TRUE(ink);
        EXPECT_TRUE(ink->within(kTitleTextBox));
    }
}

}  // namespace
