/*
 * Builds the parent's settings in layers and puts them into effect. LoadParentSettings starts from
 * the defaults, lays the settings file over them and then the command line, so an option beats the
 * file. Both sources hand their keys and values to ApplySetting and so share its checks, but they
 * fail differently: one bad line discards the whole file, while a bad option is dropped alone.
 * Problems are reported to the debug output and the log, and loading goes on. ApplyParentSettings
 * then passes the result to the sound devices and the language choice.
 */
#include "app/parent_settings.h"

#include <charconv>
#include <vector>

#include "diag/log.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/language.h"
#include "platform/midi.h"
#include "platform/shell.h"
#include "platform/sound.h"

namespace {

// A settings file holds three short lines; anything far bigger is not one.
constexpr long kMaxSettingsBytes = 4096;
// Appended straight to the folder's path, so the leading slash is needed.
constexpr const char* kSettingsFile = "/pintaloo/settings";

// What the file holds, fit for a terminal and the log: a control byte (an escape sequence's start,
// a NUL) is shown as \xNN, a tab as \t; everything else, UTF-8 included, as it is.
std::string Shown(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        // Plain char may be signed; without the cast a UTF-8 byte would be negative and pass for a
        // control byte below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\t') {
            shown += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            static constexpr char kHex[] = "0123456789abcdef";
            shown += "\\x";
            // The high half comes first: byte 0x1B is shown as \x1b.
            shown += kHex[byte >> 4];
            shown += kHex[byte & 0xF];
        } else {
            shown += c;
        }
    }
    return shown;
}

// The carriage return counts as blank because lines are split at \n alone, and a file with Windows
// line ends leaves one on each line. Text of nothing but blanks gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool ParsePercent(std::string_view value, int& percent) {
    int parsed = 0;
    // from_chars needs no terminating NUL, which a view does not promise. It stops at the first
    // character that is no digit, so "50%" ends early and is refused, as are an empty value and a
    // number too big for an int.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    if (error != std::errc{} || end != value.data() + value.size() || parsed < 0 || parsed > 100) return false;
    percent = parsed;
    return true;
}

// "de", "pt_BR", "de_AT.UTF-8@euro", or nothing (the system's choice): a locale's name as the
// system would write it, so that a parent may copy the one they have.
bool IsLanguageCode(std::string_view value) {
    if (value.size() > 32) return false;
    for (const char c : value) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_' && c != '-' && c != '.' && c != '@') return false;
    }
    // Digits and separators are allowed inside the name but not at its start, so "_de" is refused.
    return value.empty() || (value[0] >= 'a' && value[0] <= 'z') || (value[0] >= 'A' && value[0] <= 'Z');
}

// One key and its value into settings; false with the reason when either is not understood.
bool ApplySetting(std::string_view key, std::string_view value, ParentSettings& settings, std::string& reason) {
    // Keys and values are compared exactly: "On" is not understood as "on".
    if (key == "music") {
        if (value == "on") settings.Music = true;
        else if (value == "off") settings.Music = false;
        else {
            reason = "music must be on or off, not \"" + Shown(value) + "\"";
            return false;
        }
        return true;
    }
    if (key == "language") {
        if (!IsLanguageCode(value)) {
            reason = "language must be a language code such as de or pt_BR, not \"" + Shown(value) + "\"";
            return false;
        }
        settings.Language = value;
        return true;
    }
    // Both volumes share one check; the pointer picks the field to fill and stays null for an
    // unknown key.
    int* percent = key == "music-volume" ? &settings.MusicVolume
                   : key == "effects-volume" ? &settings.EffectsVolume
                                             : nullptr;
    if (!percent) {
        reason = "unknown setting \"" + Shown(key) + "\"";
        return false;
    }
    if (!ParsePercent(value, *percent)) {
        reason = Shown(key) + " must be a number from 0 to 100, not \"" + Shown(value) + "\"";
        return false;
    }
    return true;
}

// The low word is the left channel and the high word the right, both set alike. 50 gives 50 *
// 65535 / 100 = 32767, that is 0x7FFF7FFF; 100 gives 0xFFFFFFFF.
DWORD VolumeWord(int percent) {
    const DWORD level = static_cast<DWORD>(percent) * 0xFFFF / 100;
    return level | level << 16;
}

void Report(const std::string& text) {
    const std::string line = "pintaloo: " + text;
    OutputDebugStringA(line.c_str());
    // The line goes in as an argument, not as the format, because it may quote a setting with
    // percent signs in it.
    LogMessage("%s\n", line.c_str());
}

// What became of reading the settings file: read into text, not there (the defaults, and nothing to
// say), or refused with the reason.
enum class SettingsRead { Read, Missing, Refused };

// Why a file that is there could not be opened: _lopen refuses anything but a regular file and a
// file that may not be read alike.
std::string WhyNotOpened(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return "cannot be read";
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "is a folder, not a settings file";
    if (attributes & FILE_ATTRIBUTE_DEVICE) return "is not a regular file (a named pipe, a device, a socket or a link)";
    return "may not be read (permission denied)";
}

SettingsRead ReadSettingsFile(const std::string& path, std::string& text, std::string& why) {
    HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR) {
        // Read at once, before another system call can replace the error.
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return SettingsRead::Missing;
        why = WhyNotOpened(path);
        return SettingsRead::Refused;
    }
    // One byte more than the limit tells a file that just fits from one too big: 4096 bytes read
    // are accepted, 4097 are refused without reading the rest.
    std::vector<char> buffer(kMaxSettingsBytes + 1);
    const long got = _hread(file, buffer.data(), static_cast<long>(buffer.size()));
    _lclose(file);
    if (got < 0) {
        why = "cannot be read";
        return SettingsRead::Refused;
    }
    if (got > kMaxSettingsBytes) {
        why = "is larger than " + std::to_string(kMaxSettingsBytes) + " bytes, not a settings file";
        return SettingsRead::Refused;
    }
    // Assigned by length, so NUL bytes survive for ParseParentSettings to find.
    text.assign(buffer.data(), static_cast<std::size_t>(got));
    return SettingsRead::Read;
}

}  // namespace

bool ParseParentSettings(std::string_view text, ParentSettings& settings, std::string& reason, std::string* note) {
    // All lines are applied to this copy, and the caller's settings change only after the last
    // line is accepted. If a key is given twice, the later line wins.
    ParentSettings read = settings;
    // Notepad starts a UTF-8 file with a byte-order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int lineNumber = 0;
    bool noted = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // Without a final newline, end is npos and the view takes all that is left.
        std::string_view whole = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        if (const auto nul = whole.find('\0'); nul != std::string_view::npos) {
            whole = whole.substr(0, nul);
            // Only the first such line is noted, and a caller that wants no note passes null. What
            // stands before the NUL is still parsed as a setting.
            if (note != nullptr && !noted) {
                *note = "line " + std::to_string(lineNumber) + ": a NUL byte ends the line; the rest of it is left out";
                noted = true;
            }
        }
        const std::string_view line = Trim(whole);
        // A # starts a comment only at the start of a line: "music=on # loud" has the value "on #
        // loud" and is refused. Skipped lines are still counted, so the reported number matches an
        // editor's.
        if (line.empty() || line.front() == '#') continue;
        const auto equals = line.find('=');
        std::string why;
        if (equals == std::string_view::npos) {
            why = "\"" + Shown(line) + "\" is not of the form key=value";
        } else if (ApplySetting(Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), read, why)) {
            continue;
        }
        reason = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    }
    settings = read;
    return true;
}

// Options are written straight into settings, so good ones count even when others are refused.
// Words are split at blanks with no regard to quotes, and reason keeps the first refusal only.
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
            // In "--music-volume=30" the equals sign is at 14, so 12 characters from position 2
            // give "music-volume".
            const std::string_view key = word.substr(2, equals - 2);
            // Music has no key=value form here: --music=on is refused although the file takes
            // music=on, and --no-music is the only switch.
            if (key != "music" && ApplySetting(key, word.substr(equals + 1), settings, why)) continue;
            if (key == "music") why = "unknown option \"" + std::string(word) + "\"";
        } else {
            why = "unknown option \"" + std::string(word) + "\"";
        }
        if (allUnderstood) reason = why;
        allUnderstood = false;
    }
    return allUnderstood;
}

ParentSettings LoadParentSettings(const char* commandLine) {
    ParentSettings settings;
    char folder[260] = {};
    const HRESULT found = SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, folder);
    if (found == S_OK) {
        const std::string path = std::string(folder) + kSettingsFile;
        std::string text;
        std::string why;
        switch (ReadSettingsFile(path, text, why)) {
            case SettingsRead::Read: {
                std::string note;
                if (!ParseParentSettings(text, settings, why, &note))
                    Report("settings: " + Shown(path) + ": " + why + "; the file is ignored");
                else if (!note.empty())
                    Report("settings: " + Shown(path) + ": " + note);
                break;
            }
            case SettingsRead::Refused: Report("settings: " + Shown(path) + " " + why + "; it is ignored"); break;
            case SettingsRead::Missing: break;
        }
    } else if (found == E_FILENAME_EXCED_RANGE) {
        Report("settings: the settings folder's path is longer than 259 bytes; no settings file is read");
    }
    std::string reason;
    // A null command line is allowed and means no options.
    if (commandLine && !ApplyProgramOptions(commandLine, settings, reason)) Report(reason + "; left out");
    return settings;
}

void ApplyParentSettings(const ParentSettings& settings) {
    midiOutSetVolume(nullptr, VolumeWord(settings.MusicVolume));
    waveOutSetVolume(nullptr, VolumeWord(settings.EffectsVolume));
    SetProgramLanguage(settings.Language.c_str());
    // Only the language part counts: "de_AT.UTF-8" gives "de", and a name without a separator is
    // taken whole. The test below needs SetProgramLanguage to have run, since it finds a missing
    // translation by English being in use though another language was asked for.
    const std::string_view asked = std::string_view(settings.Language).substr(0, settings.Language.find_first_of("_-.@"));
    if (!asked.empty() && std::string_view(ProgramLanguage()) == "en" && asked != "en" && asked != "EN")
        Report("settings: language \"" + settings.Language + "\" has no translation here; English is used");
}
