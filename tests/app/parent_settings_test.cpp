// The parent's settings: the file's lines, the program's options over them, and a damaged or
// missing file, which leaves the defaults.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/parent_settings.h"

namespace {

ParentSettings With(bool music, int musicVolume, int effectsVolume) {
    ParentSettings s;
    s.Music = music;
    s.MusicVolume = musicVolume;
    s.EffectsVolume = effectsVolume;
    return s;
}

TEST(ParentSettingsTest, ReadsTheFileOrRefusesItWhole) {
    struct Case {
        const char* text;
        std::optional<ParentSettings> read;  // empty: refused
        const char* reasonHas = "";
    };
    const Case cases[] = {
        {"", With(true, 100, 100)},
        {"music=off\n", With(false, 100, 100)},
        {"# quiet evenings\n\n  music-volume = 30 \r\neffects-volume=0\nmusic=on", With(true, 30, 0)},
        {"music-volume=100\neffects-volume=100\n", With(true, 100, 100)},
        {"music=off\nmusic-volume=101\n", std::nullopt, "line 2"},
        {"music-volume=-1\n", std::nullopt, "0 to 100"},
        {"music-volume=5x\n", std::nullopt, "5x"},
        {"music-volume=\n", std::nullopt, "music-volume"},
        {"music=quiet\n", std::nullopt, "on or off"},
        {"volume=3\n", std::nullopt, "unknown setting \"volume\""},
        {"music off\n", std::nullopt, "key=value"},
        {"\x89PNG\r\n\x1a\n", std::nullopt, "line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ParentSettings settings;
        std::string reason;
        const bool ok = ParseParentSettings(c.text, settings, reason);
        EXPECT_EQ(ok, c.read.has_value()) << reason;
        EXPECT_EQ(settings, c.read.value_or(ParentSettings{})) << "a refused file changes nothing";
        if (!ok) {
            EXPECT_NE(reason.find(c.reasonHas), std::string::npos) << reason;
        }
    }
}

TEST(ParentSettingsTest, ProgramOptionsWinOverTheFile) {
    struct Case {
        const char* commandLine;
        ParentSettings expected;
        bool understood = true;
        const char* reasonHas = "";  // the first word not understood is the one named
    };
    const Case cases[] = {
        {"", With(true, 40, 60)},
        {"--no-music", With(false, 40, 60)},
        {"  --music-volume=10\t--effects-volume=100 ", With(true, 10, 100)},
        {"--music=off", With(true, 40, 60), false, "\"--music=off\""},
        {"--music-volume=200 --no-music", With(false, 40, 60), false, "200"},
        {"page7 --effects-volume=5", With(true, 40, 5), false, "\"page7\""},
        {"--music=off page7 --effects-volume=500", With(true, 40, 60), false, "\"--music=off\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        ParentSettings settings = With(true, 40, 60);
        std::string reason;
        EXPECT_EQ(ApplyProgramOptions(c.commandLine, settings, reason), c.understood) << reason;
        EXPECT_EQ(settings, c.expected);
        if (!c.understood) {
            EXPECT_NE(reason.find(c.reasonHas), std::string::npos) << reason;
        }
    }
}

// The file in the user's settings folder; the folder is a fresh one per test.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("pintaloo-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "pintaloo");
        const char* old = std::getenv("XDG_CONFIG_HOME");
        if (old) saved_ = old;
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    }
    void TearDown() override {
        if (saved_) setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(folder_);
    }
    void Write(const std::string& text) { std::ofstream(folder_ / "pintaloo" / "settings", std::ios::binary) << text; }

    std::filesystem::path folder_;
    std::optional<std::string> saved_;
};

TEST_F(SettingsFileTest, AreReadFromTheSettingsFolder) {
    Write("music=off\neffects-volume=25\n");
    EXPECT_EQ(LoadParentSettings(""), With(false, 100, 25));
    EXPECT_EQ(LoadParentSettings("--effects-volume=75"), With(false, 100, 75));
}

TEST_F(SettingsFileTest, AMissingOrDamagedFileLeavesTheDefaults) {
    EXPECT_EQ(LoadParentSettings(""), ParentSettings{});
    Write("music=off\nmusic-volume=loud\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadParentSettings("--no-music"), With(false, 100, 100));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("settings"), std::string::npos) << said;
    EXPECT_NE(said.find("line 2"), std::string::npos) << said;
    EXPECT_NE(said.find("ignored"), std::string::npos) << said;
    // Far too big to be a settings file: ignored, not read in part.
    Write("music=off\n" + std::string(8000, '#'));
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadParentSettings(""), ParentSettings{});
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ignored"), std::string::npos);
}

}  // namespace
