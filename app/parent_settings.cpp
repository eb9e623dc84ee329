/*
 * Builds the settings for one start in layers: the struct's defaults, then the settings file, then
 * the command line, each replacing only what it names. Both sources share ApplySetting for keys
 * and values but treat mistakes differently: one bad line discards the whole file, while a bad
 * option drops only itself. Problems are reported as text, and loading still returns usable
 * settings. ApplyParentSettings later turns the percentages into device volumes.
 */
#include "app/parent_settings.h"

#include <charconv>
#include <vector>

#include "diag/log.h"
#include "platform/files.h"
#include "platform/midi.h"
#include "platform/shell.h"
#include "platform/sound.h"

namespace {

// A settings file holds three short lines; anything far bigger is not one.
constexpr long kMaxSettingsBytes = 4096;
constexpr const char* kSettingsFile = "/pintaloo/settings";

// Returns a view into the caller's text, empty when there is nothing but blanks. Removing \r lets
// files with Windows line ends parse like others.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The whole value must be digits in range: "80" passes, while "80%", "+80", "101" and an empty
// value fail. On failure percent keeps its old value.
bool ParsePercent(std::string_view value, int& percent) {
    int parsed = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (error != std::errc{} || end != value.data() + value.size() || parsed < 0 || parsed > 100) return false;
    percent = parsed;
    return true;
}

// One key and its value into settings; false with the reason when either is not understood.
bool ApplySetting(std::string_view key, std::string_view value, ParentSettings& settings, std::string& reason) {
    if (key == "music") {
        if (value == "on") settings.Music = true;
        else if (value == "off") settings.Music = false;
        else {
            reason = "music must be on or off, not \"" + std::string(value) + "\"";
            return false;
        }
        return true;
    }
    // Picks the field a volume key writes to, so both volumes share one check; null means the key
    // is unknown.
    int* percent = key == "music-volume" ? &settings.MusicVolume
                   : key == "effects-volume" ? &settings.EffectsVolume
                                             : nullptr;
    if (!percent) {
        reason = "unknown setting \"" + std::string(key) + "\"";
        return false;
    }
    if (!ParsePercent(value, *percent)) {
        reason = std::string(key) + " must be a number from 0 to 100, not \"" + std::string(value) + "\"";
        return false;
    }
    return true;
}

// Scales 0 to 100 onto 16 bits and puts the level in both halves, one for each stereo channel. For
// 50: 50 * 65535 / 100 = 32767, or 0x7FFF, giving 0x7FFF7FFF. Multiplying first keeps the
// precision, and 100 * 65535 still fits a DWORD.
DWORD VolumeWord(int percent) {
    const DWORD level = static_cast<DWORD>(percent) * 0xFFFF / 100;
    return level | level << 16;
}

void Report(const std::string& text) {
    const std::string line = "pintaloo: " + text;
    OutputDebugStringA(line.c_str());
    LogMessage("%s\n", line.c_str());
}

// The whole file, or false when it is missing or cannot be read; damaged says it was there but unfit.
bool ReadSettingsFile(const std::string& path, std::string& text, bool& damaged) {
    // A file that does not open leaves this false, so the caller passes over it without a report.
    damaged = false;
    HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR) return false;
    // One byte more than allowed, so that an oversized file shows: 4096 bytes read is accepted,
    // 4097 means too big.
    std::vector<char> buffer(kMaxSettingsBytes + 1);
    const long got = _hread(file, buffer.data(), static_cast<long>(buffer.size()));
    _lclose(file);
    if (got < 0 || got > kMaxSettingsBytes) {
        damaged = true;
        return false;
    }
    text.assign(buffer.data(), static_cast<std::size_t>(got));
    return true;
}

}  // namespace

bool ParseParentSettings(std::string_view text, ParentSettings& settings, std::string& reason) {
    ParentSettings read = settings;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // The last line may lack its newline: substr then takes the rest, and text becomes empty,
        // which ends the loop.
        const std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Counted before blank lines and comments are skipped, so the number reported matches the
        // line in the file.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const auto equals = line.find('=');
        std::string why;
        if (equals == std::string_view::npos) {
            why = "\"" + std::string(line) + "\" is not of the form key=value";
        } else if (ApplySetting(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), read, why)) {
            continue;
        }
        reason = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    }
    settings = read;
    return true;
}

// Writes straight into settings, word by word, so good words stay in force beside bad ones and the
// last of two equal options wins.
bool ApplyProgramOptions(std::string_view commandLine, ParentSettings& settings, std::string& reason) {
    bool allUnderstood = true;
    while (!commandLine.empty()) {
        const auto start = commandLine.find_first_not_of(" \t");
        if (start == std::string_view::npos) break;
        commandLine.remove_prefix(start);
        const auto end = commandLine.find_first_of(" \t");
        const std::string_view word = commandLine.substr(0, end);
        commandLine = end == std::string_view::npos ? std::string_view{} : commandLine.substr(end);
        std::string why;
        const auto equals = word.find('=');
        if (word == "--no-music") {
            settings.Music = false;
            continue;
        }
        if (word.substr(0, 2) == "--" && equals != std::string_view::npos) {
            // The key lies between the dashes and the equals sign: in "--music-volume=40" equals
            // is 14, so 12 characters from position 2 give "music-volume".
            const std::string_view key = word.substr(2, equals - 2);
            // ApplySetting would accept "music", but as an option it is refused: --music=on counts
            // as unknown, and only --no-music changes the switch.
            if (key != "music" && ApplySetting(key, word.substr(equals + 1), settings, why)) continue;
            if (key == "music") why = "unknown option \"" + std::string(word) + "\"";
        } else {
            why = "unknown option \"" + std::string(word) + "\"";
        }
        // Only the first problem is kept for the report.
        if (allUnderstood) reason = why;
        allUnderstood = false;
    }
    return allUnderstood;
}

ParentSettings LoadParentSettings(const char* commandLine) {
    ParentSettings settings;
    char folder[260] = {};
    if (SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, folder) == S_OK) {
        const std::string path = std::string(folder) + kSettingsFile;
        std::string text;
        std::string reason;
        bool damaged = false;
        if (ReadSettingsFile(path, text, damaged)) {
            if (!ParseParentSettings(text, settings, reason)) {
                Report("settings: " + path + ": " + reason + "; the file is ignored");
            }
        } else if (damaged) {
            Report("settings: " + path + " cannot be read or is not a settings file; it is ignored");
        }
    }
    std::string reason;
    if (commandLine && !ApplyProgramOptions(commandLine, settings, reason)) Report(reason + "; left out");
    return settings;
}

// The Music switch is not handled here; WinMain tests it before opening the song.
void ApplyParentSettings(const ParentSettings& settings) {
    midiOutSetVolume(nullptr, VolumeWord(settings.MusicVolume));
    waveOutSetVolume(nullptr, VolumeWord(settings.EffectsVolume));
}
