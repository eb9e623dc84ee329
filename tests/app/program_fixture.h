// The whole program on the headless host, in a fresh working folder seeded with the pristine pages
// and song, with helpers to drive it and to read back what it did.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/program_harness.h"
#include "platform/platform.h"

namespace app_test {

namespace fs = std::filesystem;
using platform::headless::ProgramHarness;
using platform::headless::ProgramOptions;

// The Quit button of the ending screen.
constexpr int kEndingButtonX = 448 + 64;
constexpr int kEndingButtonY = 694 + 35;

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program and waits until the intro is up (or start-up stopped).
    void Start(ProgramOptions options = {});
    // Enter on the intro, then asserts the colouring screen.
    void EnterColouringScreen();
    // Asserts that the program settles into waiting for input.
    void Settle();
    // Posts a message to the main window, as if it had come through the queue, and settles.
    void Post(UINT message, WPARAM wParam, LPARAM lParam = 0);
    void Command(WPARAM id) { Post(WM_COMMAND, id, 0); }
    // Ends a program the test left running: a close request, then Enter on whatever it shows.
    void ShutDown();
    // Clicks the Quit button of the ending screen and asserts that the program ends with 0.
    void EndTheEndingScreen();

    // A page point (page coordinates) whose area a click would fill with the selected colour.
    POINT FillablePoint() const;
    // Clicks at a page point and settles.
    void ClickPage(POINT pagePoint);

    // Pixels of the page area on the screen that differ from the loaded page (read while idle).
    int PageAreaMismatches() const;

    // The numbers (1 to 38) of the sounds started since the last ForgetSounds; 0 for a stop.
    std::vector<int> SoundsPlayed();
    int Plays(int number);
    void ForgetSounds();

    // The file of page index `index` in the working folder.
    fs::path PageFile(int index) const;
    static std::vector<char> Bytes(const fs::path& path);

    std::string runtimeDir;  // private per-test folder of the single-instance marker
    std::string workDir;
    std::unique_ptr<ProgramHarness> program;
};

}  // namespace app_test
