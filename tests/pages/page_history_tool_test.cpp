// pintaloo-page history and restore, run as their own process on a page with a history made here.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "app/app.h"
#include "pages/page_history_store.h"
#include "platform/headless/headless_host.h"
#include "tests/pages/page_fixture.h"

namespace {

namespace fs = std::filesystem;

// What one run of the tool left behind. RunTool sets status to the exit code, or to 128 plus the
// signal number when a signal ended the tool, so a crash cannot pass for the 0, 1 or 2 that the
// tests expect.
struct ToolRun {
    int status = -1;
    std::string out, err;
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The tool with the times in UTC and a single-instance folder of the test's own.
ToolRun RunTool(const std::vector<std::string>& args, const std::string& runtimeDir) {
    const std::string outFile = fs::absolute("tool-out.txt").string();
    const std::string errFile = fs::absolute("tool-err.txt").string();
    // Output still buffered here would be copied into the child by fork and written a second time
    // when freopen flushes the stream there.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // The expected times are exact text: 1000 seconds after the epoch prints as 00:16:40 only
        // when the zone is UTC.
        setenv("TZ", "UTC", 1);
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        setenv("XDG_DATA_HOME", fs::absolute("data").c_str(), 1);
        // The child leaves through _exit, which skips the exit handlers and buffers inherited from
        // the test program. 99 means a redirection failed; 98 means execv returned, which it does
        // only on failure.
        if (!std::freopen(outFile.c_str(), "w", stdout) || !std::freopen(errFile.c_str(), "w", stderr)) _exit(99);
        std::vector<char*> argv{const_cast<char*>(PINTALOO_PAGE_TOOL)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(PINTALOO_PAGE_TOOL, argv.data());
        _exit(98);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ToolRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = ReadText(outFile);
    run.err = ReadText(errFile);
    return run;
}

// A page, the history of its changes and a copy of its pixels for each version. The tests take
// versions[i] as the pixels the tool must produce for version i, 0 being the page before any
// change, so Fill and Clear each record one step and append one copy.
class PageHistoryTool : public ::testing::Test {
protected:
    void SetUp() override {
        runtimeDir = fs::absolute("run").string();
        fs::create_directory(runtimeDir);
        fs::permissions(runtimeDir, fs::perms::owner_all);
        fs::create_directories("data/pintaloo/SaveQZ20");
        fs::copy_file(fs::path(PINTALOO_DATA_DIR) / "SaveQZ20" / "p0001.q20", page);
        FloodOptions quiet;
        quiet.frames = quiet.messages = quiet.sounds = false;
        pages.SetFloodOptions(quiet);
        pages.InitPalette();
        ASSERT_EQ(pages.LoadCOL(page.c_str()), 1);
        count = static_cast<std::size_t>(pages.Width()) * pages.Height();
        history = PageHistory(count);
        versions.push_back(Pixels());
    }
    Bytes Pixels() { return Bytes(pages.m_lpDib.get(), pages.m_lpDib.get() + count); }
    // A fill of the first unfilled area from the middle of the page on, at a given time.
    void Fill(std::int64_t time, int colour) {
        // The scan goes row by row and stops at the first pixel of value 225. The colours used
        // here, 29 and 87, differ from it, so a second call finds an area the first did not paint.
        for (int y = pages.Height() / 2; y < pages.Height(); ++y)
            for (int x = 0; x < pages.Width(); ++x)
                if (pages.Pixel(x, y) == 225) {
                    const Bytes before = Pixels();
                    pages.FillPicDib(nullptr, x, y, colour);
                    ASSERT_TRUE(history.Record(ChangeKind::Fill, time, before.data(), pages.m_lpDib.get()));
                    versions.push_back(Pixels());
                    return;
                }
        FAIL() << "no unfilled area left";
    }
    void Clear(std::int64_t time) {
        const Bytes before = Pixels();
        pages.ClearPicDib(nullptr);
        ASSERT_TRUE(history.Record(ChangeKind::Clear, time, before.data(), pages.m_lpDib.get()));
        versions.push_back(Pixels());
    }
    void Save() {
        ASSERT_EQ(pages.SaveBMP(page.c_str()), 1);
        // The history is saved with the very pixels just written to the page. A history that
        // belongs to other pixels is set aside when read, as the case of the replaced page shows.
        ASSERT_EQ(SaveHistoryFor(page.c_str(), history, pages.m_lpDib.get()), 1);
    }
    // The pixels and the clean marker of the page file as the program reads it.
    Bytes SavedPixels(int* cleared = nullptr) {
        // A separate object, so the pixels come from the file and not from the test's own page.
        // The size is taken to be that of the page loaded in SetUp.
        LoadPages saved;
        EXPECT_EQ(saved.LoadCOL(page.c_str()), 1);
        if (cleared) *cleared = saved.IsCleared();
        return Bytes(saved.m_lpDib.get(), saved.m_lpDib.get() + count);
    }
    // Two fills at 00:16:40 and 00:33:20, a Clear at 00:50:00 taken back; saved.
    void MakeHistory() {
        Fill(1000, 29);
        Fill(2000, 87);
        Clear(3000);
        // The page goes back to versions[2], but the Clear stays in the history and versions[3]
        // keeps its pixels: four versions, with number 2 the current one.
        history.Undo(pages.m_lpDib.get());
        Save();
    }

    TempFolder folder;
    platform::headless::HeadlessHost host;
    std::string runtimeDir;
    const std::string page = "data/pintaloo/SaveQZ20/p0001.q20";
    LoadPages pages;
    std::size_t count = 0;
    PageHistory history;
    std::vector<Bytes> versions;
};

TEST_F(PageHistoryTool, ListsTheVersionsWithTheirTimes) {
    MakeHistory();
    const ToolRun run = RunTool({"history", page}, runtimeDir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, page + ": 4 versions kept\n"
                              "  0  before 1970-01-01 00:16:40  the oldest version kept\n"
                              "  1  1970-01-01 00:16:40  after a fill\n"
                              "  2  1970-01-01 00:33:20  after a fill  <- the page now\n"
                              "  3  1970-01-01 00:50:00  after a Clear (taken back)\n");
    EXPECT_EQ(run.err, "");
}

// A history that is missing, damaged or made for other pixels is not an error: the status stays 0,
// the page counts as its own single version and a reason, if there is one, goes to stderr.
TEST_F(PageHistoryTool, APageWithoutAUsableHistoryHasOneVersion) {
    MakeHistory();
    struct Case {
        const char* name;
        void (*change)(const std::string& page, const std::string& history);
        const char* err;
    };
    const Case cases[] = {
        {"no history yet", [](const std::string&, const std::string& h) { fs::remove(h); }, ""},
        {"a damaged history",
         [](const std::string&, const std::string& h) { fs::resize_file(h, fs::file_size(h) - 3); },
         ": its history is damaged (its checksum does not match); it starts afresh\n"},
        {"a page replaced from outside",
         [](const std::string& p, const std::string&) {
             fs::copy_file(fs::path(PINTALOO_DATA_DIR) / "SaveQZ20" / "p0002.q20", p,
                           fs::copy_options::overwrite_existing);
         },
         ": its history is kept for other pixels than the page's (the page was replaced); it starts afresh\n"},
    };
    const std::string historyFile = HistoryPathFor(page);
    const Bytes file = ReadBytes(historyFile);
    const Bytes pageFile = ReadBytes(page);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files are put back first, because each case starts from the intact pair and the
        // cases change one or the other.
        WriteBytes(historyFile, file);
        WriteBytes(page, pageFile);
        c.change(page, historyFile);
        const ToolRun run = RunTool({"history", page}, runtimeDir);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, page + ": 1 version kept\n  0  the page as saved  <- the page now\n");
        EXPECT_EQ(run.err, *c.err ? page + c.err : std::string());
    }
}

// The steps run in order on one page, each starting from what the last one left. Going to 0 and
// then to 3 shows that restoring an old version drops no later one, not even the Clear that was
// taken back.
TEST_F(PageHistoryTool, RestoreBringsBackEachVersion) {
    MakeHistory();
    struct Step {
        const char* version;
        std::size_t expected;  // in versions
        int cleared;
        const char* out;
    };
    const Step steps[] = {
        {"0", 0, 0, ": version 0 restored\n"},
        {"3", 3, 1, ": version 3 restored\n"},
        {"3", 3, 1, ": version 3 is the page already\n"},
        {"1", 1, 0, ": version 1 restored\n"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.version);
        const ToolRun run = RunTool({"restore", page, step.version}, runtimeDir);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, page + step.out);
        int cleared = -1;
        EXPECT_TRUE(SavedPixels(&cleared) == versions[step.expected]);
        EXPECT_EQ(cleared, step.cleared);
    }
    // The program reads the restored page with its history, one step back taking it to version 0.
    LoadPages saved;
    ASSERT_EQ(saved.LoadCOL(page.c_str()), 1);
    PageHistory kept = LoadHistoryFor(page.c_str(), saved.m_lpDib.get(), count);
    // Four versions are three steps. The last restore left version 1 current, so a single Undo
    // reaches version 0.
    EXPECT_EQ(kept.Steps(), 3u);
    ASSERT_TRUE(kept.Undo(saved.m_lpDib.get()));
    EXPECT_TRUE(Bytes(saved.m_lpDib.get(), saved.m_lpDib.get() + count) == versions[0]);
}

// Status 1 is for a well-formed request that cannot be met, 2 for a version that is not a number;
// -1 counts as the latter. In each case the page file must stay the same byte for byte.
TEST_F(PageHistoryTool, RestoreRefusesWhatItCannotDo) {
    MakeHistory();
    const Bytes before = ReadBytes(page);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{"restore", page, "4"}, 1, page + ": no version 4; the history keeps 0 to 3\n"},
        {{"restore", page, "two"}, 2, "two: not a version number (see pintaloo-page history PAGE)\n"},
        {{"restore", page, "-1"}, 2, "-1: not a version number (see pintaloo-page history PAGE)\n"},
        {{"restore", "data/pintaloo/SaveQZ20/p0009.q20", "0"}, 1,
         "data/pintaloo/SaveQZ20/p0009.q20: refused: cannot be opened\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[2]);
        const ToolRun run = RunTool(c.args, runtimeDir);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_TRUE(ReadBytes(page) == before) << "the page is unchanged";
    }
}

TEST_F(PageHistoryTool, RestoreIsRefusedWhilePintalooRuns) {
    MakeHistory();
    const Bytes before = ReadBytes(page);
    // This process holds the running copy's marker, as Pintaloo does.
    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    // The tool finds the marker only if the name and the runtime folder match on both sides;
    // RunTool hands the child the same folder.
    const std::string name = std::string(kMainClassName) + "S" + kMutexSuffix;
    HANDLE marker = CreateMutexA(nullptr, TRUE, name.c_str());
    ASSERT_NE(marker, nullptr);
    const ToolRun run = RunTool({"restore", page, "0"}, runtimeDir);
    // Released before the second run below, which repeats the command and must succeed: that shows
    // the marker alone caused the refusal.
    CloseHandle(marker);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, page + ": not restored: Pintaloo is running; quit it (the door, then its button) and try again\n");
    EXPECT_TRUE(ReadBytes(page) == before);

    const ToolRun after = RunTool({"restore", page, "0"}, runtimeDir);
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_TRUE(SavedPixels() == versions[0]);
}

}  // namespace
