// The page history: sequences of fills, Clears, undos and redos against the pages they must give,
// its file read back, refused when damaged, and its size bound over a long session.
#include <gtest/gtest.h>

#include <cstring>
#include <iomanip>
#include <random>
#include <sstream>

#include "pages/page_history.h"
#include "pages/page_history_store.h"
#include "tests/pages/page_fixture.h"

namespace {

// Three areas to fill: the box at the left, the triangle below it and the rest at the right. The
// slanted line between the last two is joined only at its corners, so a flood that stepped
// diagonally would run from one area into the other.
const Art kPage = {"############", "#....#.....#", "#....#.....#", "######.....#",
                   "#.....#....#", "#......#...#", "#.......#..#", "############"};

class PageHistoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        FloodOptions quiet;
        quiet.frames = false;
        quiet.messages = false;
        quiet.sounds = false;
        pages.SetFloodOptions(quiet);
    }
    // One byte per pixel, so this is also the length of the pixel buffer. It follows the page held
    // at the moment, so a test has to set or load one first.
    std::size_t PixelCount() { return static_cast<std::size_t>(pages.Width()) * pages.Height(); }
    // A copy, to be taken before a change: fills and Clears rewrite m_lpDib in place, while Record
    // wants the old and the new pixels side by side.
    Bytes Pixels() { return Bytes(pages.m_lpDib.get(), pages.m_lpDib.get() + PixelCount()); }

    TempFolder folder;
    LoadPages pages;
};

// One step of a sequence: a fill at (x, y) in a colour, a Clear, an undo or a redo, or the history
// written to its file and read back.
struct Step {
    char op;  // 'F' fill, 'C' Clear, 'U' undo, 'R' redo, 'S' save and reload
    // Only 'F' uses the point and the colour letter, which IndexOf turns into a palette index.
    int x = 0, y = 0;
    char colour = 0;
    // It is the result expected from Record, Undo or Redo; 'S' does not look at it.
    bool acts = true;  // the step changes the page or the history
};
Step Fill(int x, int y, char colour, bool acts = true) { return {'F', x, y, colour, acts}; }
Step Clear(bool acts = true) { return {'C', 0, 0, 0, acts}; }
Step Undo(bool acts = true) { return {'U', 0, 0, 0, acts}; }
Step Redo(bool acts = true) { return {'R', 0, 0, 0, acts}; }
Step Save() { return {'S'}; }

// Starts from a blank kPage and an empty history. expected is the page after the last step, while
// each step's own result is checked on the way.
struct Sequence {
    const char* name;
    std::vector<Step> steps;
    Art expected;
};

TEST_F(PageHistoryTest, SequencesGiveTheExpectedPages) {
    const Art blank = kPage;
    const Art left = {"############", "#AAAA#.....#", "#AAAA#.....#", "######.....#",
                      "#.....#....#", "#......#...#", "#.......#..#", "############"};
    const Art leftAndRight = {"############", "#AAAA#BBBBB#", "#AAAA#BBBBB#", "######BBBBB#",
                              "#.....#BBBB#", "#......#BBB#", "#.......#BB#", "############"};
    const Art leftRightDiagonal = {"############", "#AAAA#BBBBB#", "#AAAA#BBBBB#", "######BBBBB#",
                                   "#CCCCC#BBBB#", "#CCCCCC#BBB#", "#CCCCCCC#BB#", "############"};
    const Art leftAgain = {"############", "#DDDD#.....#", "#DDDD#.....#", "######.....#",
                           "#.....#....#", "#......#...#", "#.......#..#", "############"};
    const Art rightOnly = {"############", "#....#BBBBB#", "#....#BBBBB#", "######BBBBB#",
                           "#.....#BBBB#", "#......#BBB#", "#.......#BB#", "############"};
    // Two cases worth tracing. In the fill over colours, (4, 5) lies in the area already painted
    // C, so D replaces C and the undo must bring back C, not grey. In the dropped redo, B is
    // undone and D is then painted over A; from that moment the B step is gone, so Redo returns
    // false and the right side stays blank.
    const std::vector<Sequence> cases = {
        {"a fill undone", {Fill(1, 1, 'A'), Undo()}, blank},
        {"a fill undone and done again", {Fill(1, 1, 'A'), Undo(), Redo()}, left},
        {"undo past the oldest does nothing", {Fill(1, 1, 'A'), Undo(), Undo(false)}, blank},
        {"redo past the newest does nothing", {Fill(1, 1, 'A'), Redo(false)}, left},
        {"two fills, one undone", {Fill(1, 1, 'A'), Fill(7, 1, 'B'), Undo()}, left},
        {"a Clear undone brings the colours back", {Fill(1, 1, 'A'), Fill(7, 1, 'B'), Clear(), Undo()}, leftAndRight},
        {"a Clear undone and done again", {Fill(1, 1, 'A'), Fill(7, 1, 'B'), Clear(), Undo(), Redo()}, blank},
        {"a Clear of a blank page adds nothing", {Clear(false), Undo(false)}, blank},
        {"a fill that changes nothing adds nothing", {Fill(1, 1, 'A'), Fill(2, 2, 'A', false), Undo()}, blank},
        {"a new change after an undo drops the redo",
         {Fill(1, 1, 'A'), Fill(7, 1, 'B'), Undo(), Fill(1, 1, 'D'), Redo(false)}, leftAgain},
        {"a fill over colours undone keeps each colour",
         {Fill(1, 1, 'A'), Fill(7, 1, 'B'), Fill(1, 4, 'C'), Fill(4, 5, 'D'), Undo()}, leftRightDiagonal},
        {"everything undone in order", {Fill(1, 1, 'A'), Fill(7, 1, 'B'), Clear(), Undo(), Undo(), Undo(), Undo(false)},
         blank},
        {"undone back to the start, then all done again",
         {Fill(1, 1, 'A'), Fill(7, 1, 'B'), Fill(1, 4, 'C'), Undo(), Undo(), Undo(), Redo(), Redo(), Redo(), Redo(false)},
         leftRightDiagonal},
        {"the file keeps the steps and the redo", {Fill(1, 1, 'A'), Fill(7, 1, 'B'), Undo(), Save(), Redo()},
         leftAndRight},
        {"the file keeps a Clear", {Fill(1, 1, 'A'), Clear(), Save(), Undo()}, left},
        {"undo of the first fill after the file", {Fill(7, 1, 'B'), Fill(1, 1, 'A'), Save(), Undo()}, rightOnly},
    };
    for (const Sequence& c : cases) {
        SCOPED_TRACE(c.name);
        SetPage(pages, kPage);
        PageHistory history(PixelCount());
        // Goes up with each fill or Clear, so all steps have different times and the reload check
        // notices steps that changed places.
        std::int64_t time = 1000;
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE(testing::Message() << "step " << i << " " << step.op);
            switch (step.op) {
            case 'F': {
                const Bytes before = Pixels();
                const int colour = IndexOf(step.colour);
                // Whether the point is refused or the fill alters no pixel, before and after come
                // out equal, and Record must then return false and keep no step.
                if (pages.IsPointOnDIBFillLocation(step.x, step.y, colour)) pages.FillPicDib(nullptr, step.x, step.y, colour);
                EXPECT_EQ(history.Record(ChangeKind::Fill, ++time, before.data(), pages.m_lpDib.get()), step.acts);
                break;
            }
            case 'C': {
                const Bytes before = Pixels();
                pages.ClearPicDib(nullptr);
                EXPECT_EQ(history.Record(ChangeKind::Clear, ++time, before.data(), pages.m_lpDib.get()), step.acts);
                break;
            }
            case 'U': {
                const Bytes before = Pixels();
                EXPECT_EQ(history.Undo(pages.m_lpDib.get()), step.acts);
                if (!step.acts) {
                    EXPECT_EQ(Pixels(), before) << "a refused undo leaves the page";
                }
                break;
            }
            case 'R': {
                const Bytes before = Pixels();
                EXPECT_EQ(history.Redo(pages.m_lpDib.get()), step.acts);
                if (!step.acts) {
                    EXPECT_EQ(Pixels(), before) << "a refused redo leaves the page";
                }
                break;
            }
            case 'S': {
                const Bytes pixels = Pixels();
                // The file carries the hash of the page as it stands after the applied steps.
                // Parse is not given the pixels, so it only hands the hash back, and comparing it
                // with a page is left to the caller.
                const std::vector<BYTE> file = history.Serialize(PagePixelHash(pixels.data(), pixels.size()));
                EXPECT_EQ(file.size(), history.FileBytes());
                LoadedHistory loaded = PageHistory::Parse(file.data(), file.size(), PixelCount());
                ASSERT_TRUE(loaded.history) << loaded.refusal;
                EXPECT_EQ(loaded.pageHash, PagePixelHash(pixels.data(), pixels.size()));
                EXPECT_EQ(loaded.history->Steps(), history.Steps());
                // Steps and Applied differ after an undo: two fills and one undo give 2 and 1.
                // Redo needs that difference after the reload.
                EXPECT_EQ(loaded.history->Applied(), history.Applied());
                for (std::size_t s = 0; s < history.Steps(); ++s) {
                    EXPECT_EQ(loaded.history->Step(s).time, history.Step(s).time);
                    EXPECT_EQ(loaded.history->Step(s).kind, history.Step(s).kind);
                }
                // The rest of the sequence runs on the history read back, so a step stored wrongly
                // spoils the final page.
                history = std::move(*loaded.history);
                break;
            }
            }
        }
        EXPECT_EQ(PageArt(pages), c.expected);
    }
}

// A history file made from a few steps, for the damage cases.
std::vector<BYTE> SmallHistoryFile(LoadPages& pages, std::size_t pixelCount) {
    // Two steps, both still applied: colour 1 poured into the left box, then a Clear.
    SetPage(pages, kPage);
    PageHistory history(pixelCount);
    Bytes before(pages.m_lpDib.get(), pages.m_lpDib.get() + pixelCount);
    pages.FillPicDib(nullptr, 1, 1, 1);
    history.Record(ChangeKind::Fill, 5, before.data(), pages.m_lpDib.get());
    // The Clear starts from the filled page, so the old pixels are taken again. With the first
    // copy it would look like a change from blank to blank, which adds no step.
    before.assign(pages.m_lpDib.get(), pages.m_lpDib.get() + pixelCount);
    pages.ClearPicDib(nullptr);
    history.Record(ChangeKind::Clear, 6, before.data(), pages.m_lpDib.get());
    return history.Serialize(PagePixelHash(pages.m_lpDib.get(), pixelCount));
}

TEST_F(PageHistoryTest, DamagedFilesAreRefusedWithTheirReason) {
    SetPage(pages, kPage);
    const std::size_t count = PixelCount();
    const std::vector<BYTE> good = SmallHistoryFile(pages, count);
    // The undamaged file has to be accepted, or the refusals below would prove nothing about the
    // damage.
    ASSERT_TRUE(PageHistory::Parse(good.data(), good.size(), count).history);

    struct Case {
        const char* name;
        std::vector<BYTE> file;
        std::size_t pixelCount;
        const char* refusal;
    };
    auto changed = [&](std::size_t at, BYTE value) {
        std::vector<BYTE> file = good;
        file[at] = value;
        return file;
    };
    // The reasons show the order of the checks. A file of four name bytes is cut short, but one
    // that lacks its last 20 bytes is still long enough to be summed, and it fails because its
    // last 8 bytes are no longer the checksum. The byte 12 from the end lies just before the
    // checksum, and the exclusive or makes sure that its value really changes.
    const std::vector<Case> cases = {
        {"empty", {}, count, "not a page history"},
        {"another kind of file", {'P', 'G', 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, count, "not a page history"},
        {"only its name", {'P', 'G', 'H', 'I'}, count, "cut short"},
        {"cut short", std::vector<BYTE>(good.begin(), good.end() - 20), count, "damaged (its checksum does not match)"},
        {"one byte of a step changed", changed(good.size() - 12, good[good.size() - 12] ^ 0x40), count,
         "damaged (its checksum does not match)"},
        {"one byte of the checksum changed", changed(good.size() - 1, good.back() ^ 1), count,
         "damaged (its checksum does not match)"},
        {"of another page size", good, count + 4, "of another page size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedHistory loaded = PageHistory::Parse(c.file.data(), c.file.size(), c.pixelCount);
        EXPECT_FALSE(loaded.history);
        EXPECT_EQ(loaded.refusal, c.refusal);
    }
}

// A file whose checksum holds but whose contents do not: the checks behind the checksum.
TEST_F(PageHistoryTest, FilesWithAMatchingChecksumAreStillChecked) {
    SetPage(pages, kPage);
    const std::size_t count = PixelCount();
    const std::vector<BYTE> good = SmallHistoryFile(pages, count);
    // Computes the checksum again over all but the last 8 bytes and stores it there, lowest byte
    // first, so Parse gets past it to the check of the changed field.
    auto resealed = [](std::vector<BYTE> file) {
        const std::uint64_t sum = PagePixelHash(file.data(), file.size() - 8);
        for (int i = 0; i < 8; ++i) file[file.size() - 8 + i] = static_cast<BYTE>(sum >> (8 * i));
        return file;
    };
    // Offsets: format 4, pixel count 8, step count 20, applied 24, first step's kind 28, its code size 37.
    struct Case {
        const char* name;
        std::size_t at;
        BYTE value;
        const char* refusal;
    };
    // The good file holds 2 steps on a page of 96 pixels. So 9 applied steps are more than it has,
    // a code size with 0xFF in it runs past the end of the file, and 0x7F, which is 127, is more
    // than the whole page.
    const std::vector<Case> cases = {
        {"a format of its own", 4, 9, "of another format"},
        {"more steps applied than kept", 24, 9, "damaged (step count)"},
        {"a step of unknown kind", 28, 7, "damaged (a step of unknown kind)"},
        {"a step's code longer than the file", 37, 0xFF, "cut short"},
        {"a run past the page's end", 41, 0x7F, "damaged (a step outside the page)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> file = good;
        file[c.at] = c.value;
        file = resealed(file);
        LoadedHistory loaded = PageHistory::Parse(file.data(), file.size(), count);
        EXPECT_FALSE(loaded.history);
        EXPECT_EQ(loaded.refusal, c.refusal);
    }
}

// A long session on every real page: random fills and some Clears, each page's history kept within
// its share, so the 26 together stay under 20 MB, and each still takes back at least its last 30.
TEST_F(PageHistoryTest, TenThousandRandomFillsStayWithinTheBound) {
    constexpr int kPages = 26;
    std::vector<Bytes> pixels;
    std::vector<PageHistory> histories;
    for (int page = 0; page < kPages; ++page) {
        std::ostringstream name;
        name << PINTALOO_DATA_DIR << "/SaveQZ20/p" << std::setw(4) << std::setfill('0') << page << ".q20";
        ASSERT_EQ(pages.LoadCOL(name.str().c_str()), 1) << name.str();
        pixels.emplace_back(pages.m_lpDib.get(), pages.m_lpDib.get() + PixelCount());
        histories.emplace_back(PixelCount());
    }
    // A fixed seed and a generator whose output the C++ standard defines give the same random
    // numbers on every run.
    std::mt19937 random(31);
    std::vector<int> recorded(kPages, 0);
    for (int fill = 0; fill < 10'000; ++fill) {
        const int page = static_cast<int>(random() % kPages);
        // One LoadPages serves all the pages: the chosen page's pixels are copied in, changed, and
        // copied out again after Record. This needs pages of equal size, because PixelCount speaks
        // for the one loaded last.
        std::memcpy(pages.m_lpDib.get(), pixels[page].data(), PixelCount());
        // A reference is enough, as pixels[page] keeps the old state until it is assigned after
        // Record.
        const Bytes& before = pixels[page];
        if (random() % 50 == 0) {
            pages.ClearPicDib(nullptr);
        } else {
            const int x = static_cast<int>(random() % pages.Width());
            const int y = static_cast<int>(random() % pages.Height());
            // From 1 to 224, so neither outline 0 nor the unfilled grey 225 is used as paint.
            const int colour = 1 + static_cast<int>(random() % 224);
            // A refused point uses up its turn, so fewer than 10,000 changes may be recorded.
            if (!pages.IsPointOnDIBFillLocation(x, y, colour)) continue;
            pages.FillPicDib(nullptr, x, y, colour);
        }
        if (histories[page].Record(ChangeKind::Fill, fill, before.data(), pages.m_lpDib.get())) ++recorded[page];
        pixels[page].assign(pages.m_lpDib.get(), pages.m_lpDib.get() + PixelCount());
    }
    std::size_t total = 0;
    for (int page = 0; page < kPages; ++page) {
        SCOPED_TRACE(page);
        const std::size_t bytes = histories[page].FileBytes();
        EXPECT_LE(bytes, PageHistory::kMaxFileBytes);
        // FileBytes has to match the length that is really written. Only the size is looked at, so
        // the hash passed in does not matter.
        EXPECT_EQ(histories[page].Serialize(0).size(), bytes);
        // Old steps may be dropped to stay within the share, but 30 must remain. A page with only
        // 12 recorded changes has to keep all 12.
        EXPECT_GE(histories[page].Steps(), std::min<std::size_t>(30, recorded[page]));
        total += bytes;
    }
    EXPECT_LT(total, 20u * 1000 * 1000);
    std::printf("history of 26 pages after 10,000 fills: %zu bytes\n", total);

    // The oldest kept step still undoes to a page the session went through: undo all of one page.
    PageHistory& history = histories[0];
    // Undo stops at the oldest step still kept, which need not lead to the page as loaded. The
    // check is therefore the way back: after all redos the bytes must equal those the session
    // ended with.
    Bytes page = pixels[0];
    while (history.Undo(page.data())) {
    }
    EXPECT_EQ(history.Applied(), 0u);
    while (history.Redo(page.data())) {
    }
    EXPECT_EQ(page, pixels[0]);
}

TEST_F(PageHistoryTest, AStepLargerThanTheBudgetLeavesAnEmptyHistory) {
    // Every other pixel changed to a colour of its own: a change no fill makes, too big to keep.
    const std::size_t count = 844 * 588;
    Bytes before(count, 225), after(count, 225);
    // The colours run from 1 to 224 and start over: i = 446 gives 224 and i = 448 gives 1. Half of
    // the 496,272 pixels change and no two neighbours are alike, so there are no longer runs to
    // store in short form.
    for (std::size_t i = 0; i < count; i += 2) after[i] = static_cast<BYTE>(1 + (i / 2) % 224);
    PageHistory history(count);
    Bytes small = before;
    small[7] = 3;
    ASSERT_TRUE(history.Record(ChangeKind::Fill, 1, before.data(), small.data()));
    // Record returns true because the page did change, though the step is not kept. The small step
    // has to go as well: it led to small, not to after, so undoing it from the present page would
    // give a page that never existed.
    EXPECT_TRUE(history.Record(ChangeKind::Fill, 2, small.data(), after.data()));
    EXPECT_LE(history.FileBytes(), PageHistory::kMaxFileBytes);
    EXPECT_EQ(history.Steps(), 0u);
    EXPECT_FALSE(history.CanUndo());
}

}  // namespace

namespace {

// The .history folder goes beside the page, with the separator the page's own path uses, and the
// extension becomes .undo. A bare file name counts as lying in the current folder. In
// pages.v2/page the dot belongs to the folder, so nothing may be cut off there.
TEST(PageHistoryPath, LiesInAFolderBesideThePage) {
    const struct {
        const char* page;
        const char* history;
    } cases[] = {
        {".\\SaveQZ20\\p0001.q20", ".\\SaveQZ20\\.history\\p0001.undo"},
        {"SaveQZ20/p0007.q20", "SaveQZ20/.history/p0007.undo"},
        {"/home/anna/.local/share/pintaloo/SaveQZ20/p0000.q20", "/home/anna/.local/share/pintaloo/SaveQZ20/.history/p0000.undo"},
        {"C:\\Users\\anna\\AppData\\Roaming\\Pintaloo\\SaveQZ20\\p0025.q20",
         "C:\\Users\\anna\\AppData\\Roaming\\Pintaloo\\SaveQZ20\\.history\\p0025.undo"},
        {"p0003.q20", ".\\.history\\p0003.undo"},
        {"pages.v2/page", "pages.v2/.history/page.undo"},
    };
    for (const auto& c : cases) EXPECT_EQ(HistoryPathFor(c.page), c.history) << c.page;
}

}  // namespace
