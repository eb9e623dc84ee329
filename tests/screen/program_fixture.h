// The whole program on the headless host, started in a fresh working folder seeded with the pages.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "drawing_fixture.h"
#include "platform/headless/program_harness.h"
#include "platform/resource_table.h"
#include "tests/support/program_state.h"

namespace screen_test {

namespace fs = std::filesystem;
using platform::headless::ProgramHarness;
using platform::headless::ProgramOptions;

class ProgramScreens : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::ResetProgramState();
        ProgramOptions options;
        options.resources = pintaloo_resources;
        options.resourceCount = pintaloo_resource_count;
        options.workDir = ProgramHarness::MakeTempDir();
        // A program left running elsewhere must not count as this test's first instance.
        runtimeDir = ProgramHarness::MakeTempDir();
        setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
        fs::copy(fs::path(PINTALOO_DATA_DIR) / "SaveQZ20", fs::path(options.workDir) / "SaveQZ20",
                 fs::copy_options::recursive);
        program = std::make_unique<ProgramHarness>(options);
        program->Start();
        ASSERT_TRUE(program->WaitIdle());
    }
    void TearDown() override {
        const std::string workDir = program->WorkDir();
        program.reset();
        test_support::ResetProgramState();
        fs::remove_all(workDir);
        fs::remove_all(runtimeDir);
    }

    void EnterColouringScreen() {
        program->Key(VK_RETURN, '\r');
        ASSERT_TRUE(program->WaitIdle());
    }

    // True when the screen at (x, y) shows width x height of the bitmap from (sourceX, sourceY).
    ::testing::AssertionResult ScreenShows(int x, int y, int width, int height, HBITMAP bitmap, int sourceX,
                                           int sourceY) {
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                const std::uint32_t shown = program->Pixel(x + column, y + row);
                const std::uint32_t wanted = PixelAt(bitmap, sourceX + column, sourceY + row);
                if (shown != wanted)
                    return ::testing::AssertionFailure() << "screen (" << x + column << ", " << y + row << ") is "
                                                         << std::hex << shown << ", not " << wanted;
            }
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<ProgramHarness> program;
    std::string runtimeDir;
};

}  // namespace screen_test
