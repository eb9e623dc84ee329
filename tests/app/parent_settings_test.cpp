// The parent's settings: the file's lines, the program's options over them, and a damaged or
// missing file, which leaves the defaults.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "app/parent_settings.h"
#include "tests/support/permission_checks.h"

namespace {

using namespace std::string_view_literals;

// Builds an expected value; a field not set here keeps its default, so the whole struct can be
// compared.
ParentSettings With(bool music, int musicVolume, int effectsVolume) {
    ParentSettings s;
    s.Music = music;
    s.MusicVolume = musicVolume;
    s.EffectsVolume = effectsVolume;
    return s;
}

ParentSettings InLanguage(const char* code) {
    ParentSettings s;
    s.Language = code;
    return s;
}

TEST(ParentSettingsTest, ReadsTheFileOrRefusesItWhole) {
    struct Case {
        std::string_view text;
        std::optional<ParentSettings> read;  // empty: refused
        const char* reasonHas = "";
        const char* noteHas = nullptr;       // a note besides the settings read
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
        // Notepad's byte-order mark, at the start only.
        {"\xEF\xBB\xBFmusic=off\r\nmusic-volume=20\r\n", With(false, 20, 100)},
        {"\xEF\xBB\xBF", With(true, 100, 100)},
        {"music=off\n\xEF\xBB\xBFmusic=on\n", std::nullopt, "line 2: unknown setting"},
        // What the file holds reaches a terminal: control bytes are shown, never sent.
        {"music=\x1b[2J\x1b]0;owned\x07\n", std::nullopt, "not \"\\x1b[2J\\x1b]0;owned\\x07\""},
        {"volume\x1b[31m=3\n", std::nullopt, "unknown setting \"volume\\x1b[31m\""},
        {"music\toff\n", std::nullopt, "\"music\\toff\" is not of the form key=value"},
        // A language as a parent would write it, or copy from the system's locale.
        {"language=de\n", InLanguage("de")},
        {"language = pt_BR \r\n", InLanguage("pt_BR")},
        {"language=de_AT.UTF-8@euro\n", InLanguage("de_AT.UTF-8@euro")},
        {"language=pl\nlanguage=\n", InLanguage("")},
        {"language=en\n", InLanguage("en")},
        {"language=Deutsch bitte\n", std::nullopt, "language must be a language code such as de or pt_BR, not \"Deutsch bitte\""},
        {"language=../../etc/passwd\n", std::nullopt, "language code"},
        {"language=_de\n", std::nullopt, "language code"},
        {"language=abcdefghijklmnopqrstuvwxyzabcdefg\n", std::nullopt, "language code"},
        // A NUL ends its line, and the rest of the file is still read.
        {"music=off\0junk\nmusic-volume=30\n"sv, With(false, 30, 100), "", "line 1: a NUL byte ends the line"},
        {"music-volume=3\0\0\n\0effects-volume=7\n"sv, With(true, 3, 100), "", "line 1: a NUL byte"},
        {"music=quiet\0off\n"sv, std::nullopt, "on or off, not \"quiet\"", "line 1: a NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        ParentSettings settings;
        std::string reason;
        std::string note;
        const bool ok = ParseParentSettings(c.text, settings, reason, &note);
        EXPECT_EQ(ok, c.read.has_value()) << reason;
        EXPECT_EQ(settings, c.read.value_or(ParentSettings{})) << "a refused file changes nothing";
        if (!ok) {
            EXPECT_NE(reason.find(c.reasonHas), std::string::npos) << reason;
            for (const char byte : reason) EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20) << reason;
        }
        if (c.noteHas != nullptr) {
            EXPECT_NE(note.find(c.noteHas), std::string::npos) << note;
        } else {
            EXPECT_EQ(note, "");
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
        {"--language=tr", [] { ParentSettings s = With(true, 40, 60); s.Language = "tr"; return s; }()},
        {"--language=T\xC3\xBC" "rk\xC3\xA7" "e", With(true, 40, 60), false, "language code"},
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
        // The same seed and test name give the same path, so an earlier run that never reached
        // TearDown may have left files here.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "pintaloo");
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // Copied before setenv, which may invalidate the pointer from getenv. An empty optional
        // means the variable was unset, which TearDown restores with unsetenv and not with an
        // empty value.
        if (old) saved_ = old;
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    }
    void TearDown() override {
        if (saved_) setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(folder_);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test loads it; a second Write replaces the first.
    void Write(const std::string& text) { std::ofstream(folder_ / "pintaloo" / "settings", std::ios::binary) << text; }

    std::filesystem::path folder_;
    std::optional<std::string> saved_;
};

TEST_F(SettingsFileTest, AreReadFromTheSettingsFolder) {
    Write("music=off\neffects-volume=25\n");
    EXPECT_EQ(LoadParentSettings(""), With(false, 100, 25));
    // The option replaces only the 25 from the file; music stays off because the file says so.
    EXPECT_EQ(LoadParentSettings("--effects-volume=75"), With(false, 100, 75));
}

TEST_F(SettingsFileTest, AMissingOrDamagedFileLeavesTheDefaults) {
    EXPECT_EQ(LoadParentSettings(""), ParentSettings{});
    Write("music=off\nmusic-volume=loud\n");
    testing::internal::CaptureStderr();
    // Ignoring the file does not stop the options: --no-music still applies, over default volumes.
    EXPECT_EQ(LoadParentSettings("--no-music"), With(false, 100, 100));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("settings"), std::string::npos) << said;
    EXPECT_NE(said.find("line 2"), std::string::npos) << said;
    EXPECT_NE(said.find("ignored"), std::string::npos) << said;
    // Far too big to be a settings file: ignored, not read in part.
    Write("music=off\n" + std::string(8000, '#'));
    testing::internal::CaptureStderr();
    // A valid line and a long comment would parse, so only the length can cause the refusal, and
    // music still on shows that the first line was not used.
    EXPECT_EQ(LoadParentSettings(""), ParentSettings{});
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ignored"), std::string::npos);
}

// Anything in the file's place that is not a settings file to read, and a settings folder whose
// path is too long, is said in one line on stderr (and in the log), and the defaults hold.
TEST_F(SettingsFileTest, WhatCannotBeReadIsSaidInOneLine) {
    const std::filesystem::path file = folder_ / "pintaloo" / "settings";
    const std::string longFolder = "/" + std::string(300, 'x');
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& file);
        const char* says;
        bool asAnOwner = false;  // permission bits must hold (root passes them otherwise)
        bool longPath = false;
    };
    const Case cases[] = {
        {"a named pipe", [](const std::filesystem::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
         "settings is not a regular file"},
        {"a folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
         "settings is a folder, not a settings file"},
        {"a link to a device",
         [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/null", f); },
         "settings is not a regular file"},
        {"a socket",
         [](const std::filesystem::path& f) {
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             ASSERT_LT(f.string().size(), sizeof address.sun_path);
             std::strcpy(address.sun_path, f.c_str());
             ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             close(fd);
         },
         "settings is not a regular file"},
        {"a file that may not be read",
         [](const std::filesystem::path& f) {
             std::ofstream(f) << "music=off\n";
             std::filesystem::permissions(f, std::filesystem::perms::none);
         },
         "settings may not be read", true},
        {"a settings folder's path over 260 bytes", [](const std::filesystem::path&) {},
         "the settings folder's path is longer than 259 bytes", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(file);
        c.make(file);
        const test_support::PermissionChecksApply asAnOwner;
        if (c.asAnOwner) {
            ASSERT_TRUE(asAnOwner.Applies());
        }
        if (c.longPath) setenv("XDG_CONFIG_HOME", longFolder.c_str(), 1);
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadParentSettings(""), ParentSettings{});
        const std::string said = testing::internal::GetCapturedStderr();
        setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(said.rfind("pintaloo: settings: ", 0), 0u) << said;
        // Only the unreadable file is given its rights back: a case may have left a link to a device
        // here, and setting rights through it (as root) would change the device for the whole machine.
        if (c.asAnOwner) {
            std::error_code ignored;
            std::filesystem::permissions(file, std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::replace | std::filesystem::perm_options::nofollow,
                                         ignored);
        }
    }
}

// The path of the file is shown as the file's words are: an escape sequence in $XDG_CONFIG_HOME is
// not sent to the terminal. A NUL in the file is said, and the rest of the file still holds.
TEST_F(SettingsFileTest, TheFolderAndTheFileReachTheTerminalShownNotSent) {
    const std::filesystem::path odd = folder_ / "odd\x1b]2;title\x07";
    std::filesystem::create_directories(odd / "pintaloo");
    std::ofstream(odd / "pintaloo" / "settings", std::ios::binary) << "music=loud\n";
    setenv("XDG_CONFIG_HOME", odd.c_str(), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadParentSettings(""), ParentSettings{});
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
    EXPECT_NE(said.find("odd\\x1b]2;title\\x07/pintaloo/settings"), std::string::npos) << said;

    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    Write(std::string("\xEF\xBB\xBFmusic=off\0oops\neffects-volume=40\n", 36));
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadParentSettings(""), With(false, 100, 40));
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("line 1: a NUL byte ends the line"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
