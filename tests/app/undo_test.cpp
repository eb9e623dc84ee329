// Undo and redo on the colouring screen: the keys, against a model of the page's versions; the
// history kept across page moves and a restart; a page replaced from outside; keys during a fill.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <fstream>
#include <string>

#include "app/app_globals.h"
#include "app/page_sequence.h"
#include "pages/load_pages.h"
#include "screen/button_layout.h"
#include "screen/command_ids.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

// Drives the whole program through its window and compares the page's pixels in memory with copies
// taken earlier. The key sequences run in one session against a list of page versions and an index
// into it. The restart and outside-change tests first run a session in a forked child, which
// leaves its page and history files in the work folder, and then start the program in this process
// on those files. The child has to come before Start() here, and pixels pass from one to the other
// only through a file.
constexpr int kClickSound = 38;
using Pixels = std::vector<BYTE>;

// Takes a copy, one byte per pixel, so a version kept by a test does not change when the program
// later paints the same buffer.
Pixels PagePixels() {
    LoadPages& pages = LoadPages::Instance();
    return Pixels(pages.m_lpDib.get(), pages.m_lpDib.get() + static_cast<std::size_t>(pages.Width()) * pages.Height());
}

class Undo : public ProgramTest {
protected:
    // Ctrl goes down first and comes up last, with Shift inside it, so the modifiers are held when
    // the key arrives and none stays down for the next step.
    void CtrlKey(UINT vk, bool shift = false) {
        program->KeyDown(VK_CONTROL);
        if (shift) program->KeyDown(VK_SHIFT);
        program->Key(vk);
        if (shift) program->KeyUp(VK_SHIFT);
        program->KeyUp(VK_CONTROL);
        Settle();
    }
    void Backspace() {
        program->Key(VK_BACK, 0x08);
        Settle();
    }
    // A fill in a colour of its own, so each fill changes the page.
    void FillSomewhere(int step) {
        // Step 1 picks family 1 and shade 5, step 2 family 2 and shade 10. The remainders keep the
        // commands within 8 families and 28 shades however many fills a test makes.
        Command(IDM_FAMILY0 + step % 8);
        Command(IDM_SHADE0 + (step * 5) % 28);
        ClickPage(FillablePoint());
    }
    // Runs a whole session (start, the colouring screen, body, Quit) in a child process, so this
    // process starts the program afresh afterwards as a restart does.
    void InEarlierSession(const std::function<void()>& body) {
        // Output still buffered at the fork would be copied into the child and printed twice.
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Start();
            EnterColouringScreen();
            body();
            Command(IDM_QUIT);
            EndTheEndingScreen();
            std::fflush(nullptr);
            // _exit leaves without running the rest of the test or the exit handlers inherited
            // from the parent, and flushes nothing, hence the fflush before it. Failures recorded
            // in the child are lost with it, so the exit code carries them to the parent.
            _exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the earlier session failed";
    }
    fs::path Saved() const { return fs::path(workDir) / "expected.pixels"; }
    // The child's memory is gone when the parent compares, so the pixels go through a file. The
    // stream is a temporary that closes at the end of the statement, before the child can reach
    // _exit.
    void SavePixels() {
        const Pixels pixels = PagePixels();
        std::ofstream(Saved(), std::ios::binary)
            .write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
    }
    Pixels SavedPixels() const {
        const std::vector<char> bytes = Bytes(Saved());
        return Pixels(bytes.begin(), bytes.end());
    }
};

// One sequence of keys and changes: F a fill, C Clear, z Ctrl+Z, b Backspace, y Ctrl+Y,
// Z Ctrl+Shift+Z, n and p next and previous page (and back).
struct KeyCase {
    const char* name;
    const char* steps;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// its pointers.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class UndoKeys : public Undo, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(UndoKeys, GiveThePageOfTheModel) {
    Start();
    EnterColouringScreen();
    // The versions of the page the keys may reach, and which one is on screen.
    std::vector<Pixels> versions{PagePixels()};
    std::size_t at = 0;
    int fills = 0;
    for (const char step : std::string(GetParam().steps)) {
        SCOPED_TRACE(testing::Message() << "step " << step);
        ForgetSounds();
        bool moves = false;
        // A character without a case here, such as the space in "zbF zz", presses nothing: only
        // the checks below run again.
        switch (step) {
        case 'F':
        case 'C':
            if (step == 'F') FillSomewhere(++fills);
            else Command(IDM_CLEAR);
            // A change that leaves the pixels alike, such as Clear on a page already clear, adds
            // no version to the model.
            if (PagePixels() != versions[at]) {
                // A new change cuts off the versions ahead. In "FFzFy" the undo leaves at = 1 of
                // three versions; the next fill shrinks the list to two, appends its own and sets
                // at = 2, so the final y has nothing to redo and must be silent.
                versions.resize(at + 1);
                versions.push_back(PagePixels());
                ++at;
            }
            break;
        case 'z':
        case 'b':
            if (step == 'z') CtrlKey('Z');
            else Backspace();
            // Decided before the index moves: at version 0 the key must change nothing and make no
            // sound.
            moves = at > 0;
            if (moves) --at;
            break;
        case 'y':
        case 'Z':
            if (step == 'y') CtrlKey('Y');
            else CtrlKey('Z', true);
            moves = at + 1 < versions.size();
            if (moves) ++at;
            break;
        case 'n':
            Command(IDM_DNARR);
            Command(IDM_UPARR);
            break;
        // Previous from the first page has to go round for this to return. If it stayed there, the
        // next command would end on index 1 and the index check below would fail.
        case 'p':
            Command(IDM_UPARR);
            Command(IDM_DNARR);
            break;
        }
        ASSERT_EQ(PageSequence::Instance().Index(), 0);
        EXPECT_TRUE(PagePixels() == versions[at]) << "the page is not version " << at;
        EXPECT_EQ(PageAreaMismatches(), 0) << "the screen shows another page than the one in memory";
        if (step == 'z' || step == 'b' || step == 'y' || step == 'Z') {
            EXPECT_EQ(Plays(kClickSound), moves ? 1 : 0) << "a step is heard; nothing to step to is silent";
        }
    }
}

const KeyCase kKeyCases[] = {
    {"FillCtrlZCtrlY", "Fzy"},
    {"FillBackspaceCtrlShiftZ", "FbZ"},
    {"ClearCtrlZ", "FFCz"},
    {"ClearUndoneThenClearAgain", "FFCzC"},
    {"UndoWithNothingToUndo", "zbF zz"},
    {"RedoWithNothingToRedo", "Fy"},
    {"NewFillAfterUndoDropsTheRedo", "FFzFy"},
    {"EveryStepBackAndForth", "FFFCzzzzyyyy"},
    {"AcrossPageMoves", "FFnzpzy"},
    {"ClearAcrossPageMoves", "FFCnpzny"},
};

INSTANTIATE_TEST_SUITE_P(, UndoKeys, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Undo, AClearTakenBackAfterAPageMoveAndARestart) {
    InEarlierSession([&] {
        FillSomewhere(1);
        FillSomewhere(2);
        SavePixels();
        Command(IDM_CLEAR);
        Command(IDM_DNARR);
    });
    Start();
    EnterColouringScreen();
    ASSERT_EQ(PageSequence::Instance().Index(), 0);
    const Pixels cleared = PagePixels();
    // Without this difference the undo below would pass even if it did nothing.
    ASSERT_TRUE(cleared != SavedPixels());
    CtrlKey('Z');
    EXPECT_TRUE(PagePixels() == SavedPixels()) << "coloured again";
    EXPECT_EQ(PageAreaMismatches(), 0);
    CtrlKey('Y');
    EXPECT_TRUE(PagePixels() == cleared) << "cleared again";
}

TEST_F(Undo, AFillTakenBackIsDoneAgainAfterARestart) {
    InEarlierSession([&] {
        FillSomewhere(1);
        SavePixels();
        // The session ends with the fill undone, so the step still to be redone has to survive
        // Quit as well.
        CtrlKey('Z');
    });
    Start();
    EnterColouringScreen();
    CtrlKey('Y');
    EXPECT_TRUE(PagePixels() == SavedPixels());
}

TEST_F(Undo, ZAndYWithoutCtrlDoNothing) {
    Start();
    EnterColouringScreen();
    FillSomewhere(1);
    const Pixels filled = PagePixels();
    for (const UINT key : {static_cast<UINT>('Z'), static_cast<UINT>('Y')}) {
        // The character passed along is the lower case one, as typed without Shift: 'Z' is 90, and
        // 90 + 97 - 65 gives 122, 'z'.
        program->Key(key, static_cast<char>(key + 'a' - 'A'));
        Settle();
        EXPECT_TRUE(PagePixels() == filled);
    }
}

TEST_F(Undo, KeysDuringAFillDoNothing) {
    Start();
    EnterColouringScreen();
    FillSomewhere(1);
    // The point is in page coordinates; the posted click adds 90 to each to get window
    // coordinates, while Pixel() takes it as it is.
    const POINT point = FillablePoint();
    const int colour = ColourIndex;
    // Queued behind the click, the keys reach the window while the fill runs.
    ASSERT_TRUE(PostMessageA(MainWindow, WM_LBUTTONDOWN, 0, MAKELPARAM(point.x + 90, point.y + 90)));
    // Undo is tried both ways, as the key and as the command, because each reaches the window as a
    // different message.
    ASSERT_TRUE(PostMessageA(MainWindow, WM_KEYDOWN, VK_BACK, 0));
    ASSERT_TRUE(PostMessageA(MainWindow, WM_COMMAND, IDM_UNDO, 0));
    program->Advance(0);
    Settle();
    EXPECT_EQ(LoadPages::Instance().Pixel(point.x, point.y), colour) << "the fill stays";

    // And during the wipe.
    ASSERT_TRUE(PostMessageA(MainWindow, WM_COMMAND, IDM_CLEAR, 0));
    ASSERT_TRUE(PostMessageA(MainWindow, WM_KEYDOWN, VK_BACK, 0));
    ASSERT_TRUE(PostMessageA(MainWindow, WM_COMMAND, IDM_UNDO, 0));
    program->Advance(0);
    Settle();
    EXPECT_TRUE(LoadPages::Instance().IsCleared());
    EXPECT_EQ(LoadPages::Instance().Pixel(point.x, point.y), 225) << "the page stays cleared";

    // Afterwards the same key takes the Clear back.
    Backspace();
    EXPECT_EQ(LoadPages::Instance().Pixel(point.x, point.y), colour);
    // Undo has to restore the cleared state along with the pixels.
    EXPECT_FALSE(LoadPages::Instance().IsCleared()) << "Clear acts again on a Clear taken back";
}

TEST_F(Undo, TheHistoryLivesBesideThePage) {
    Start();
    EnterColouringScreen();
    FillSomewhere(1);
    Command(IDM_DNARR);
    const fs::path history = fs::path(workDir) / "SaveQZ20" / ".history" / "p0001.undo";
    EXPECT_TRUE(fs::exists(history));
    EXPECT_FALSE(fs::exists(fs::path(workDir) / "SaveQZ20" / ".history" / "p0002.undo")) << "page 2 not saved yet";
    const std::vector<char> page = Bytes(PageFile(0));
    // 14 + 1064 + 496272 makes 497350 bytes: the undo data adds nothing to the page file itself.
    EXPECT_EQ(page.size(), 14u + 1064u + 844u * 588u) << "the page file keeps its form";
}

struct OutsideChange {
    const char* name;
    void (*change)(const fs::path& page, const fs::path& history, const fs::path& pristine);
};

void PrintTo(const OutsideChange& c, std::ostream* os) { *os << c.name; }

class UndoAfterOutsideChange : public Undo, public ::testing::WithParamInterface<OutsideChange> {};

TEST_P(UndoAfterOutsideChange, StartsANewHistory) {
    InEarlierSession([&] {
        FillSomewhere(1);
        FillSomewhere(2);
    });
    const fs::path page = PageFile(0);
    // Runs between the two sessions: the child has exited and written its files, and this process
    // has not yet read them.
    GetParam().change(page, page.parent_path() / ".history" / "p0001.undo",
                      fs::path(PINTALOO_DATA_DIR) / "SaveQZ20" / "p0001.q20");
    Start();
    EnterColouringScreen();
    // What is loaded depends on the case: the pristine page where the page was replaced, the
    // coloured one where only the history was touched. Both undo checks compare with this copy, so
    // they hold for either.
    const Pixels loaded = PagePixels();
    Backspace();
    EXPECT_TRUE(PagePixels() == loaded) << "nothing to take back";
    FillSomewhere(3);
    Backspace();
    EXPECT_TRUE(PagePixels() == loaded) << "the new history works";
}

const OutsideChange kOutsideChanges[] = {
    {"PageReplaced", [](const fs::path& page, const fs::path&, const fs::path& pristine) {
         // The page is valid but no longer the one the history was recorded for; undoing with that
         // history would mix two pictures.
         fs::copy_file(pristine, page, fs::copy_options::overwrite_existing);
     }},
    {"PageDeletedAndSeededAgain", [](const fs::path& page, const fs::path&, const fs::path& pristine) {
         fs::remove(page);
         fs::copy_file(pristine, page);
     }},
    {"HistoryDamaged", [](const fs::path&, const fs::path& history, const fs::path&) {
         std::ifstream in(history, std::ios::binary);
         std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
         in.close();
         // Flips one bit in the middle and keeps the length, so the file's size gives no hint of
         // the damage.
         bytes[bytes.size() / 2] ^= 0x10;
         std::ofstream(history, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
     }},
    {"HistoryCutShort", [](const fs::path&, const fs::path& history, const fs::path&) {
         fs::resize_file(history, fs::file_size(history) / 2);
     }},
    {"HistoryMissing", [](const fs::path&, const fs::path& history, const fs::path&) { fs::remove(history); }},
    {"HistoryAFolder", [](const fs::path&, const fs::path& history, const fs::path&) {
         // The name exists but cannot be opened as a file, and undo within the session must work
         // all the same.
         fs::remove(history);
         fs::create_directory(history);
     }},
};

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(, UndoAfterOutsideChange, ::testing::ValuesIn(kOutsideChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
