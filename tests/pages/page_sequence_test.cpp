/*
 * Tests how the program walks its fixed list of pages: the tables behind it, the skipping of pages
 * that cannot be loaded, the save made on a move and the warning when no page is left. The tests
 * write tiny page files marked with their own number, set PageSequence::PageIndex, call the load
 * or step functions and compare the mark on the loaded page with the title cell. Index and loaded
 * page belong to the whole process, so the fixture resets both before each of its tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>

#include "app/app_globals.h"
#include "app/page_sequence.h"
#include "diag/log.h"
#include "pages/load_pages.h"
#include "platform/core/host.h"
#include "platform/window/message_box.h"
#include "platform/resources/resource_store.h"
#include "platform/headless/headless_host.h"
#include "platform/resource_table.h"
#include "tests/pages/page_fixture.h"
#include "tests/support/program_state.h"

namespace {

LRESULT PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// Drops the 11 characters of ".\SaveQZ20\" and puts the folder back with a forward slash: index 0
// gives SaveQZ20/p0001.q20.
std::string FileOf(int index) { return std::string("SaveQZ20/") + (PagePaths[index] + 11); }

// Pages whose top-left pixel names their file number (paint colour number + 1), written one-bit
// so that a save shows as a change of form.
class PageSequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::ResetProgramState();
        platform::SetHost(&host);
        platform::core::SetResourceTable(pintaloo_resources, pintaloo_resource_count);
        OpenLog();
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = PlainWindowProc;
        cls.lpszClassName = "PageSequenceTestMain";
        RegisterClassExA(&cls);
        MainWindow = CreateWindowExA(0, "PageSequenceTestMain", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr,
                                     nullptr, nullptr, nullptr);
        ASSERT_NE(MainWindow, nullptr);
        std::filesystem::create_directory("SaveQZ20");
        LoadPages::Instance().InitPalette();
        LoadPages::Instance().AcceptPageSize(4, 2);
        LoadPages::Instance().m_lpDib.reset();
        PageSequence::PageIndex = 0;
    }
    void TearDown() override {
        DestroyWindow(MainWindow);
        platform::SetHost(nullptr);
        test_support::ResetProgramState();
    }

    // The set holds file numbers, not indexes: index 25 is file 0. Missing files are skipped, not
    // deleted, so a caller that changes the set must empty the folder first.
    void WritePages(const std::set<int>& missingFileNumbers) {
        for (int index = 0; index < kPageCount; ++index) {
            if (missingFileNumbers.count(TitleCells[index])) continue;
            Art art = {"#...", "...."};
            WriteBytes(FileOf(index), EightBitFile(art));
            Bytes file = ReadBytes(FileOf(index));
            // Pixel bytes start at 1078 with the bottom row first, four bytes a row, so the top
            // row starts at 1078 + 4. File 0 is marked 1 and file 25 is marked 26; ShownFileNumber
            // takes the 1 off again.
            file[1078 + 4] = static_cast<std::uint8_t>(TitleCells[index] + 1);  // pixel (0, 0)
            WriteBytes(FileOf(index), file);
        }
    }
    int ShownFileNumber() { return LoadPages::Instance().Pixel(0, 0) - 1; }

    TempFolder folder;
    platform::headless::HeadlessHost host;
};

TEST(PageTablesTest, PathsAndTitleCellsFollowTheFileNumbers) {
    for (int index = 0; index < kPageCount; ++index) {
        const int number = index == 25 ? 0 : index + 1;
        char path[32];
        std::snprintf(path, sizeof path, ".\\SaveQZ20\\p%04d.q20", number);
        EXPECT_STREQ(PagePaths[index], path);
        EXPECT_EQ(TitleCells[index], number);
    }
}

// From index 25 the next is 0, and back from there is 25 again, whose title cell is 0 because the
// last entry is file 0. The index stays at 24 afterwards; PageSequenceTest sets its own.
TEST(PageTablesTest, NextAndPreviousWrapAround) {
    PageSequence& sequence = PageSequence::Instance();
    PageSequence::PageIndex = 25;
    EXPECT_EQ(sequence.Next(), 0);
    EXPECT_EQ(sequence.Previous(), 25);
    EXPECT_EQ(sequence.TitleCell(), 0);
    EXPECT_EQ(sequence.Previous(), 24);
    EXPECT_EQ(sequence.TitleCell(), 25);
}

// startIndex counts table entries while missing and shownFile are file numbers, so index 1 is file
// 2. Back from there with file 1 missing, the search passes index 0, wraps to 25 and shows file 0.
struct SkipCase {
    const char* name;
    std::set<int> missing;
    int startIndex;
    int direction;   // 0: entering the colouring screen
    int shownFile;
};

TEST_F(PageSequenceTest, UnloadablePagesAreSkippedInBothDirections) {
    const SkipCase cases[] = {
        {"3 missing, entering", {3}, 0, 0, 1},
        {"3 missing, forward from 2", {3}, 1, PageSequence::Forward, 4},
        {"3 missing, back from 4", {3}, 3, PageSequence::Back, 2},
        {"1 missing, entering", {1}, 0, 0, 2},
        {"1 missing, back from 2", {1}, 1, PageSequence::Back, 0},
        {"0 missing, forward from 25", {0}, 24, PageSequence::Forward, 1},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all("SaveQZ20");
        std::filesystem::create_directory("SaveQZ20");
        WritePages(c.missing);
        PageSequence::PageIndex = c.startIndex;
        if (c.direction == 0)
            LoadFirstLoadablePage();
        else
            StepToLoadablePage(c.direction);
        EXPECT_EQ(ShownFileNumber(), c.shownFile);
        EXPECT_EQ(PageSequence::Instance().TitleCell(), c.shownFile);
    }
}

TEST_F(PageSequenceTest, AMoveSavesThePageEvenWhenUnchanged) {
    std::set<int> allButFive;
    for (int n = 0; n < kPageCount; ++n)
        if (n != 5) allButFive.insert(n);
    WritePages(allButFive);
    // The only page, one-bit on disk: leaving it writes it in the eight-bit form.
    WriteBytes(FileOf(4), OneBitFile({"#...", "...."}, true));
    PageSequence::PageIndex = 4;
    LoadFirstLoadablePage();
    ASSERT_EQ(PageSequence::Instance().Index(), 4);
    for (auto move : {OnNextPage, OnPreviousPage}) {
        // A move turns the file into the eight-bit form, so it is made one-bit again each time;
        // otherwise a second move that saved nothing would go unnoticed.
        WriteBytes(FileOf(4), OneBitFile({"#...", "...."}, true));
        EXPECT_EQ(move(MainWindow), 0);
        // The eight-bit size: 1078 bytes and then one for each of the 4 x 2 pixels.
        EXPECT_EQ(ReadBytes(FileOf(4)).size(), 1078u + 8u);
        EXPECT_EQ(PageSequence::Instance().Index(), 4) << "the search comes back to the only page";
        EXPECT_EQ(PageSequence::Instance().TitleCell(), 5);
    }
    EXPECT_TRUE(platform::core::MessageBoxesShown().empty());
}

TEST_F(PageSequenceTest, WithNoPageTheWarningComesOnceAndUpAndDownTryAgain) {
    // The box keeps LoadFirstLoadablePage from returning, so the answer has to come from a second
    // thread started beforehand. It stops looking after 100 tries, so the join below ends even
    // when no box appears.
    std::thread answer([this] {
        // The warning's box waits for its answer; Enter gives it.
        for (int tries = 0; tries < 100 && platform::core::MessageBoxesShown().empty(); ++tries)
            host.WaitUntilIdle(50);
        platform::InputEvent enter;
        enter.kind = platform::InputEvent::Kind::KeyDown;
        enter.vk = VK_RETURN;
        enter.ch = '\r';
        platform::PushInput(enter);
        enter.kind = platform::InputEvent::Kind::KeyUp;
        platform::PushInput(enter);
    });
    PageSequence::PageIndex = 7;
    LoadFirstLoadablePage();
    answer.join();
    EXPECT_FALSE(LoadPages::Instance().HasPage());
    EXPECT_EQ(PageSequence::Instance().Index(), 7) << "a search that found nothing stops where it began";
    const auto boxes = platform::core::MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("missing or damaged"), std::string::npos);
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONWARNING);

    // No thread is left to answer, so a second box would hold the test up here.
    OnNextPage(MainWindow);
    EXPECT_EQ(platform::core::MessageBoxesShown().size(), 1u) << "said once";
    EXPECT_EQ(PageSequence::Instance().Index(), 7);
    EXPECT_FALSE(std::filesystem::exists(FileOf(7))) << "nothing saved without a page";

    WritePages({});
    OnNextPage(MainWindow);
    ASSERT_TRUE(LoadPages::Instance().HasPage());
    EXPECT_EQ(ShownFileNumber(), PageSequence::Instance().TitleCell());
}

TEST_F(PageSequenceTest, ASaveThatMustNotWaitOnlyLogsItsFailure) {
    WritePages({});
    LoadFirstLoadablePage();
    const Bytes before = ReadBytes(FileOf(0));
    // Writes fail from the first byte on until -1 lifts the limit, which is done before the checks
    // so that the last save can succeed. Error 112 is the Windows code for a full disk.
    platform::FailFileWritesAfter(0);
    const int saved = SaveCurrentPage(SaveFailureReport::LogOnly);
    platform::FailFileWritesAfter(-1);
    EXPECT_EQ(saved, 0);
    EXPECT_TRUE(platform::core::MessageBoxesShown().empty()) << "nothing waits for an answer";
    const auto lines = LogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "PageSequence::SaveCurrentPage : .\\SaveQZ20\\p0001.q20 not saved, error 112"),
              1);
    EXPECT_EQ(ReadBytes(FileOf(0)), before);
    EXPECT_EQ(SaveCurrentPage(SaveFailureReport::LogOnly), 1);
}

}  // namespace
