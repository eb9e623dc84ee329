/*
 * Drives one whole program per test and reads back its state through globals, page files, screen
 * pixels and sound records. SetUp makes two temporary folders, Start hands them to a new harness,
 * and the input helpers act on that harness, most of them settling before they return so that the
 * next read sees a program at rest. Start has to come before any helper that uses the harness.
 * TearDown closes the program, destroys it and only then resets the shared state and deletes the
 * folders.
 */
#include "tests/app/program_fixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/app_globals.h"
#include "app/page_autosave.h"
#include "app/page_sequence.h"
#include "pages/load_pages.h"
#include "pages/page_colour_table.h"
#include "platform/resource_table.h"
#include "screen/button_layout.h"
#include "screen/dialogs.h"
#include "tests/support/program_state.h"

namespace app_test {

void ProgramTest::SetUp() {
    test_support::ResetProgramState();
    // Tests run side by side: each needs its own single-instance marker, or one would find another.
    runtimeDir = ProgramHarness::MakeTempDir();
    workDir = ProgramHarness::MakeTempDir();
    fs::copy(fs::path(PINTALOO_DATA_DIR), workDir, fs::copy_options::recursive);
}

void ProgramTest::TearDown() {
    // An observer a test set may hold the test body's locals, which are gone by now.
    if (program) program->Host().SetPresentObserver(nullptr);
    ShutDown();
    program.reset();
    test_support::ResetProgramState();
    // A test may have made the folder read-only.
    std::error_code ignored;
    // Removing entries needs write permission on the folder that holds them, so the owner's bits
    // are added before remove_all. The error_code overloads keep a failed clean-up from throwing
    // out of TearDown.
    fs::permissions(workDir, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(workDir, ignored);
    fs::remove_all(runtimeDir, ignored);
}

void ProgramTest::ShutDown() {
    if (!program || program->Finished()) return;
    // The window manager's close brings the ending screen; Enter ends it.
    program->RequestClose();
    // Enter is sent again after each wait that leaves the program running, at most ten times, so a
    // program that never ends fails at Join instead of looping here.
    for (int attempt = 0; attempt < 10 && !program->Finished(); ++attempt) {
        program->WaitIdle(2000);
        if (!program->Finished()) program->Key(VK_RETURN, '\r');
    }
    EXPECT_TRUE(program->Join()) << "the program did not end";
}

void ProgramTest::Start(ProgramOptions options) {
    options.resources = pintaloo_resources;
    options.resourceCount = pintaloo_resource_count;
    // A folder the caller chose is kept; the resources and runtimeDir are overwritten whatever the
    // caller passed.
    if (options.workDir.empty()) options.workDir = workDir;
    options.runtimeDir = runtimeDir;
    program = std::make_unique<ProgramHarness>(options);
    program->Start();
    Settle();
}

// A fatal assertion returns from this helper only: the calling test is marked failed but goes on.
void ProgramTest::Settle() { ASSERT_TRUE(program->WaitIdle()) << "the program did not come to rest"; }

void ProgramTest::EnterColouringScreen() {
    program->Key(VK_RETURN, '\r');
    Settle();
    ASSERT_EQ(ScreenState, MainScreen);
    ASSERT_TRUE(LoadPages::Instance().HasPage());
}

void ProgramTest::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    ASSERT_TRUE(PostMessageA(MainWindow, message, wParam, lParam));
    program->Advance(0);  // wakes the program
    Settle();
}

void ProgramTest::EndTheEndingScreen() {
    ASSERT_EQ(InputLocked, 1) << "the ending screen is not up";
    program->Click(kEndingButtonX, kEndingButtonY);
    ASSERT_TRUE(program->Join());
    EXPECT_EQ(program->ExitCode(), 0);
}

// Searches only the quarter right of and below the middle, row by row: on a 100 by 60 page, x runs
// from 50 to 99 and y from 30 to 59. ASSERT macros can't be used in a function that returns a
// value, hence ADD_FAILURE and a dummy point.
POINT ProgramTest::FillablePoint() const {
    LoadPages& pages = LoadPages::Instance();
    // From the middle outwards, so the area is a real one and not a sliver at the edge.
    for (int dy = 0; dy < pages.Height() / 2; ++dy)
        for (int dx = 0; dx < pages.Width() / 2; ++dx) {
            int x = pages.Width() / 2 + dx;
            int y = pages.Height() / 2 + dy;
            if (pages.IsPointOnDIBFillLocation(x, y, ColourIndex)) return POINT{x, y};
        }
    ADD_FAILURE() << "no fillable point on the page";
    return POINT{0, 0};
}

void ProgramTest::ClickPage(POINT pagePoint) {
    // The page's top left corner is at (90, 90) on the screen, so page point (10, 20) is clicked
    // at (100, 110).
    program->Click(pagePoint.x + 90, pagePoint.y + 90);
    Settle();
}

int ProgramTest::PageAreaMismatches() const {
    LoadPages& pages = LoadPages::Instance();
    // -1 keeps a missing page from passing as a perfect match, which is 0.
    if (!pages.HasPage()) return -1;
    int mismatches = 0;
    for (int y = 0; y < pages.Height(); ++y)
        for (int x = 0; x < pages.Width(); ++x) {
            const PageColour& c = PageColourTable[pages.Pixel(x, y)];
            // Red 0x12, green 0x34 and blue 0x56 give 0x123456; the mask below drops the screen
            // pixel's top byte before comparing.
            const std::uint32_t expected = std::uint32_t(c.red) << 16 | std::uint32_t(c.green) << 8 | c.blue;
            mismatches += (program->Pixel(90 + x, 90 + y) & 0xFFFFFF) != expected;
        }
    return mismatches;
}

std::vector<int> ProgramTest::SoundsPlayed() {
    std::vector<int> numbers;
    for (const platform::SoundRecord& record : program->Host().Sounds().Records()) {
        int found = 0;
        for (int number = 1; number <= 38 && record.data; ++number) {
            HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(number), "WAVE");
            // A sound is recognised by the address of its data, not by its content. A record
            // without data skips the loop and stays 0, as does one that matches no resource.
            if (resource && LockResource(LoadResource(nullptr, resource)) == record.data) found = number;
        }
        numbers.push_back(found);
    }
    return numbers;
}

int ProgramTest::Plays(int number) {
    int count = 0;
    for (int played : SoundsPlayed()) count += played == number;
    return count;
}

void ProgramTest::ForgetSounds() { program->Host().Sounds().ClearRecords(); }

fs::path ProgramTest::PageFile(int index) const {
    std::string relative = PagePaths[index];
    for (char& c : relative)
        if (c == '\\') c = '/';
    return fs::path(workDir) / relative;
}

std::vector<char> ProgramTest::Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that can't be opened gives an empty vector, the same as an empty file.
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace app_test
