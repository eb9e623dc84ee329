/*
 * Checks the fill and the wipe pixel by pixel, and the point queue by itself, without a window or
 * sounds. Small pages are drawn as text and compared whole after the run; large fills are held
 * against a plain breadth-first fill written here. An observer notes the point at which each frame
 * falls due, which shows the order of the fill as well as its result. The queue tests keep
 * counters or a deque that say what must come out next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>

#include "diag/log.h"
#include "pages/load_pages.h"
#include "pages/point_queue.h"
#include "tests/pages/page_fixture.h"

namespace {

// The observer is a plain function with a context pointer, so the static method casts the context
// back to the log.
struct FrameLog {
    std::vector<PagePoint> points;
    static void Record(void* context, int x, int y) { static_cast<FrameLog*>(context)->points.push_back({x, y}); }
};

class FloodTest : public ::testing::Test {
protected:
    void SetUp() override {
        OpenLog();
        FloodOptions quiet;
        // With these three off the tests can pass a null window, and the observer is still called
        // for each frame.
        quiet.frames = false;
        quiet.messages = false;
        quiet.sounds = false;
        quiet.frameObserver = &FrameLog::Record;
        quiet.observerContext = &frames;
        pages.SetFloodOptions(quiet);
    }
    void TearDown() override { CloseLogForTests(); }

    // SetPage has to come first: it gives the page its 844 by 588 bytes, one per pixel, which
    // memset then overwrites.
    void SetFullPage(BYTE value) {
        SetPage(pages, Art(588, std::string(844, '.')));
        std::memset(pages.m_lpDib.get(), value, 844 * 588);
    }

    TempFolder folder;
    LoadPages pages;
    FrameLog frames;
};

struct FillCase {
    const char* name;
    Art before;
    int x, y;
    char colour;
    Art after;
};

// The fill spreads up, down, left and right and paints a pixel on reaching it from a neighbour,
// but not the seed at the start. A seed with no neighbour to fill therefore keeps its colour, as
// in the two lone pixel cases. Pixels already in the selected colour stop it as outline does: with
// E from 1, 1 it takes the grey at 2, 1, while the B at 1, 3, behind the row of E, stays.
TEST_F(FloodTest, FillsTheAreaUpToOutlineAndSelectedColour) {
    const std::vector<FillCase> cases = {
        {"closed grey area",
         {"############", "#....#.....#", "#....#.....#", "######.....#",
          "#.....#....#", "#......#...#", "#.......#..#", "############"},
         2, 1, 'C',
         {"############", "#CCCC#.....#", "#CCCC#.....#", "######.....#",
          "#.....#....#", "#......#...#", "#.......#..#", "############"}},
        {"a diagonal outline holds",
         {"############", "#....#.....#", "#....#.....#", "######.....#",
          "#.....#....#", "#......#...#", "#.......#..#", "############"},
         8, 2, 'D',
         {"############", "#....#DDDDD#", "#....#DDDDD#", "######DDDDD#",
          "#.....#DDDD#", "#......#DDD#", "#.......#DD#", "############"}},
        {"several colours become one",
         {"############", "#AAB.#.....#", "#B.CC#.....#", "######.....#",
          "#.....#....#", "#......#...#", "#.......#..#", "############"},
         1, 1, 'E',
         {"############", "#EEEE#.....#", "#EEEE#.....#", "######.....#",
          "#.....#....#", "#......#...#", "#.......#..#", "############"}},
        {"pixels reached only through the colour keep theirs",
         {"############", "#..E#......#", "#EEE#......#", "#B.E#......#",
          "####.......#", "#..........#", "#..........#", "############"},
         1, 1, 'E',
         {"############", "#EEE#......#", "#EEE#......#", "#B.E#......#",
          "####.......#", "#..........#", "#..........#", "############"}},
        {"reaches the page edges",
         {"....#.......", "....#.......", "#####.......", "............",
          "............", "............", "............", "............"},
         11, 7, 'F',
         {"....#FFFFFFF", "....#FFFFFFF", "#####FFFFFFF", "FFFFFFFFFFFF",
          "FFFFFFFFFFFF", "FFFFFFFFFFFF", "FFFFFFFFFFFF", "FFFFFFFFFFFF"}},
        {"paint that looks like outline or paper is covered",
         {"############", "#..k.#.....#", "#.w..#.....#", "######.....#",
          "#.....#....#", "#......#...#", "#.......#..#", "############"},
         3, 1, 'G',
         {"############", "#GGGG#.....#", "#GGGG#.....#", "######.....#",
          "#.....#....#", "#......#...#", "#.......#..#", "############"}},
        {"a lone pixel keeps its colour",
         {"############", "#.#........#", "###........#", "#..........#",
          "#..........#", "#..........#", "#..........#", "############"},
         1, 1, 'A',
         {"############", "#.#........#", "###........#", "#..........#",
          "#..........#", "#..........#", "#..........#", "############"}},
        {"a lone pixel among its colour keeps its own",
         {"AAA.........", "A.A.........", "AAA.........", "............",
          "............", "............", "............", "............"},
         1, 1, 'A',
         {"AAA.........", "A.A.........", "AAA.........", "............",
          "............", "............", "............", "............"}},
        {"the bottom-left corner reached only from above",
         {"....", ".###", ".#.."},
         3, 0, 'C',
         {"CCCC", "C###", "C#.."}},
        {"a seed whose colour comes back through a ring",
         {"############", "#.B#.......#", "#..#.......#", "####.......#",
          "#..........#", "#..........#", "#..........#", "############"},
         2, 1, 'C',
         {"############", "#CC#.......#", "#CC#.......#", "####.......#",
          "#..........#", "#..........#", "#..........#", "############"}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetPage(pages, c.before);
        const int colour = IndexOf(c.colour);
        ASSERT_EQ(pages.IsPointOnDIBFillLocation(c.x, c.y, colour), 1);
        pages.FillPicDib(nullptr, c.x, c.y, colour);
        EXPECT_EQ(PageArt(pages), c.after);
    }
}

TEST_F(FloodTest, RefusesPointsOutsideOnOutlineAndOfTheSelectedColour) {
    SetPage(pages, {"#A..", "....", "...."});
    struct Case {
        int x, y, colour, expected;
    };
    // Rows are stored from the bottom up, four bytes each here. Point 4, 2 would be byte 0 * 4 + 4
    // = 4, the first of row 1, and 4, 0 would be byte 2 * 4 + 4 = 12, just past the 12 bytes of
    // the page. An offset alone cannot show the first to be off the page; x has to be held against
    // the width.
    const Case cases[] = {
        {1, 1, 5, 1}, {3, 2, 1, 1}, {1, 0, 2, 1},             // grey and other paint take a fill
        {0, 0, 5, 0}, {1, 0, 1, 0},                           // outline, the selected colour
        {-1, 1, 5, 0}, {4, 1, 5, 0}, {1, -1, 5, 0}, {1, 3, 5, 0},  // off the page
        // Just right of the page: the byte after the row is the next row's first (grey here), and
        // past the buffer on the top row.
        {4, 2, 5, 0}, {4, 0, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pages.IsPointOnDIBFillLocation(c.x, c.y, c.colour), c.expected) << c.x << "," << c.y;
    const auto lines = LogLines();
    for (const char* line : {"LoadPages::IsPointOnDIBFillLocation NOT x 0 y 0",
                             "LoadPages::IsPointOnDIBFillLocation NOT x -1 y 1",
                             "LoadPages::IsPointOnDIBFillLocation NOT x 1 y 3"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
}

TEST_F(FloodTest, WithoutAPageNothingFillsOrClears) {
    EXPECT_EQ(pages.IsPointOnDIBFillLocation(1, 1, 3), 0);
    pages.FillPicDib(nullptr, 1, 1, 3);
    pages.ClearPicDib(nullptr);
    EXPECT_FALSE(pages.HasPage());
    EXPECT_TRUE(frames.points.empty());
}

// The page has 496,272 pixels, so 496,273 points are taken and 198 frames fall due; the 1,075
// points left over make none. The seed comes twice because it is queued unpainted, and a neighbour
// finds it still in its old colour.
TEST_F(FloodTest, AFullPageFillMakesAFrameEvery2501Points) {
    SetFullPage(225);
    pages.FillPicDib(nullptr, 0, 0, 40);
    // Every pixel once, and the seed a second time when its neighbour reaches it.
    EXPECT_EQ(frames.points.size(), (844u * 588u + 1u) / 2501u);
    EXPECT_TRUE(std::all_of(pages.m_lpDib.get(), pages.m_lpDib.get() + 844 * 588, [](BYTE b) { return b == 40; }));
    // Breadth-first: the frontier at the first frame lies on one diamond around the seed.
    ASSERT_FALSE(frames.points.empty());
    // Rings 0 to 69 hold 2485 points and the seed comes twice, so point 2501 lies on ring 70.
    EXPECT_EQ(frames.points[0].x + frames.points[0].y, 70);
}

// 96 pixels and the seed again make 97 points, far fewer than the 2501 a frame needs.
TEST_F(FloodTest, ASmallFillMakesNoFrame) {
    SetPage(pages, Art(8, std::string(12, '.')));
    pages.FillPicDib(nullptr, 5, 5, 9);
    EXPECT_TRUE(frames.points.empty());
}

// The fill as plainly as it can be written: the pixels it leaves and the point before each frame.
struct PlainFill {
    std::vector<BYTE> pixels;
    std::vector<PagePoint> frames;
};

// Works on a copy of the pixels, so it has to run before the real fill, while the page is still
// unpainted.
PlainFill FillPlainly(LoadPages& pages, int seedX, int seedY, BYTE colour) {
    const int width = pages.Width();
    const int height = pages.Height();
    PlainFill result;
    result.pixels.assign(pages.m_lpDib.get(), pages.m_lpDib.get() + width * height);
    // The top row is the last in memory: on the full page, pixel 0, 0 is at 587 * 844 = 495,428.
    auto pixel = [&](int x, int y) -> BYTE& { return result.pixels[(height - 1 - y) * width + x]; };
    std::deque<PagePoint> queue{{seedX, seedY}};
    int steps = 0;
    while (!queue.empty()) {
        const PagePoint p = queue.front();
        queue.pop_front();
        // The order of the four matters: it sets the order of the queue, and so which point is the
        // 2501st.
        const PagePoint neighbours[] = {{p.x, p.y - 1}, {p.x, p.y + 1}, {p.x - 1, p.y}, {p.x + 1, p.y}};
        for (const PagePoint& n : neighbours) {
            // This has to come before pixel(), which would otherwise reach outside the buffer or
            // into another row.
            if (n.x < 0 || n.x >= width || n.y < 0 || n.y >= height) continue;
            BYTE& value = pixel(n.x, n.y);
            if (value == 0 || value == colour) continue;
            // Painted when queued, not when taken out, so the next neighbour finds it done and no
            // pixel but the seed is queued twice.
            value = colour;
            queue.push_back(n);
        }
        if (++steps == 2501) {
            steps = 0;
            result.frames.push_back(p);
        }
    }
    return result;
}

TEST_F(FloodTest, FillsAsThePlainBreadthFirstFillDoesFrameByFrame) {
    struct Case {
        const char* name;
        int width, height, seedX, seedY;
    };
    // The program's page size, and one whose limits are not built in.
    const Case cases[] = {{"full page", 844, 588, 300, 200}, {"other size", 301, 207, 150, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pages.AcceptPageSize(c.width, c.height);
        SetPage(pages, Art(c.height, std::string(c.width, '.')));
        // Outline that meets every edge, a pocket reached only through the selected colour, and
        // paint of other colours on the way.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                BYTE& value = pages.Pixel(x, y);
                // The two slanted outlines hold the fill, which takes no diagonal steps, while the
                // level one has a gap at every fifth pixel. In the 8 by 8 corner at the bottom
                // right 40 and 12 alternate, so a 12 inside it has no neighbour the fill could
                // come from and must stay. The last branch gives 1 to 200, which is neither
                // outline nor grey.
                if (x == y || x + 1 == c.width - y / 2 || (y == c.height / 3 && x % 5 != 0)) value = 0;
                else if (x % 7 == 3 && y % 3 == 0) value = 40;
                else if (x > c.width - 9 && y > c.height - 9) value = (x + y) % 2 ? 40 : 12;
                else if (x % 11 == 0) value = static_cast<BYTE>(1 + y % 200);
            }
        const PlainFill expected = FillPlainly(pages, c.seedX, c.seedY, 40);
        // With hardly any frames, the comparison below would say little about the order of the
        // fill.
        ASSERT_GE(expected.frames.size(), 3u);
        frames.points.clear();
        pages.FillPicDib(nullptr, c.seedX, c.seedY, 40);
        EXPECT_TRUE(std::equal(expected.pixels.begin(), expected.pixels.end(), pages.m_lpDib.get()));
        ASSERT_EQ(frames.points.size(), expected.frames.size());
        for (std::size_t i = 0; i < expected.frames.size(); ++i) {
            EXPECT_EQ(frames.points[i].x, expected.frames[i].x) << "frame " << i;
            EXPECT_EQ(frames.points[i].y, expected.frames[i].y) << "frame " << i;
        }
    }
}

TEST_F(FloodTest, TheWipeTurnsAllButOutlineGreyIn120Frames) {
    SetFullPage(0);
    BYTE* pixels = pages.m_lpDib.get();
    // Outline falls where i is a multiple of 7 or of 225; the other pixels get 1 to 224, so none
    // starts out as the 225 the wipe must leave.
    for (std::size_t i = 0; i < 844u * 588u; ++i) pixels[i] = static_cast<BYTE>(i % 7 == 0 ? 0 : i % 225);
    std::vector<BYTE> before(pixels, pixels + 844 * 588);
    pages.ClearPicDib(nullptr);
    for (std::size_t i = 0; i < before.size(); ++i)
        ASSERT_EQ(pixels[i], before[i] == 0 ? 0 : 225) << i;
    ASSERT_EQ(frames.points.size(), 120u);
    EXPECT_EQ(frames.points.front().x, 422);
    EXPECT_EQ(frames.points.front().y, 300);
    EXPECT_EQ(frames.points.back().x + frames.points.back().y, 0);
}

// Outline keeps its own pixels but holds nothing back: A and B, shut in by it and the top edge,
// turn grey as well.
TEST_F(FloodTest, TheWipeReachesEveryPixelOfASmallPage) {
    SetPage(pages, {"#AB.#.......", "##########..", "..C.#.D.....", "....#......#"});
    pages.ClearPicDib(nullptr);
    EXPECT_EQ(PageArt(pages), (Art{"#...#.......", "##########..", "....#.......", "....#......#"}));
}

TEST(PointQueueTest, KeepsFirstInFirstOutAcrossGrowthAndWrapAround) {
    PointQueue queue(-1, -2);
    int nextIn = 0;
    int nextOut = 0;
    EXPECT_EQ(queue.Front().x, -1);
    queue.RemoveFront();
    EXPECT_TRUE(queue.Empty());
    // Interleave so the ring wraps several times before it must grow, then grow while wrapped.
    for (int round = 0; round < 40; ++round) {
        // Round r puts in 300 + 97r points and takes out 300 + 47r, so round 0 ends empty and each
        // later one leaves 50r more. After 40 rounds 39,000 points still wait for the last loop.
        const int put = 300 + round * 97;
        for (int i = 0; i < put; ++i, ++nextIn) queue.Append(nextIn, -nextIn);
        for (int i = 0; i < put - round * 50 && !queue.Empty(); ++i, ++nextOut) {
            ASSERT_EQ(queue.Front().x, nextOut);
            ASSERT_EQ(queue.Front().y, -nextOut);
            queue.RemoveFront();
        }
    }
    while (!queue.Empty()) {
        ASSERT_EQ(queue.Front().x, nextOut++);
        queue.RemoveFront();
    }
    EXPECT_EQ(nextOut, nextIn);
    queue.Append(5, 6);
    queue.EmptyAll();
    EXPECT_TRUE(queue.Empty());
}

TEST(PointQueueTest, TakesInBatchesInOrderWhileItsPointsMoveAndGrow) {
    // Each step puts in up to four points, more early and fewer late, so the queue grows, moves
    // its points to the buffer's start and shrinks again; a plain deque says what must come out.
    PointQueue queue(PointQueue::Pack(0, 0));
    std::deque<PointQueue::Word> expected{PointQueue::Pack(0, 0)};
    std::int32_t next = 1;
    std::size_t taken = 0;
    std::size_t largest = 0;
    // An ASSERT inside the lambda would leave only the lambda, so the result is gathered here and
    // tested after each batch.
    bool inOrder = true;
    while (!queue.Empty()) {
        queue.TakeWhileRoom(4, [&](PointQueue::Word word, auto append) {
            inOrder = inOrder && !expected.empty() && word == expected.front();
            if (!expected.empty()) expected.pop_front();
            // For the first 20,000 points taken, one, two or three go in by turns, about two for
            // each one out, so the queue grows to about 20,000. After that none or one goes in by
            // turns, and it loses one point for every two taken until it is empty.
            const int count = taken < 20000 ? static_cast<int>(taken % 3) + 1 : static_cast<int>(taken % 2);
            for (int i = 0; i < count && next < 60000; ++i, ++next) {
                append(PointQueue::Pack(next, -next));
                expected.push_back(PointQueue::Pack(next, -next));
            }
            ++taken;
        });
        ASSERT_TRUE(inOrder) << "after " << taken << " points";
        largest = std::max(largest, queue.Size());
        if (!queue.Empty()) {
            // Points left over mean that the batch stopped for lack of room. MakeRoom has to bring
            // the room back, or the next batch would take nothing and the loop would not end.
            ASSERT_FALSE(queue.HasRoom(4));
            queue.MakeRoom(4);
            ASSERT_TRUE(queue.HasRoom(4));
        }
    }
    EXPECT_TRUE(expected.empty());
    // The count starts at 1 for the constructor's point, so it equals the number put in: 59,999
    // here, just under the limit of 60,000.
    EXPECT_EQ(taken, static_cast<std::size_t>(next));
    EXPECT_GT(largest, 4096u);
}

}  // namespace
