// What a parent may change without touching the song: the music on or off, its volume, the
// effects' volume and the language. Read from the settings file in the user's settings folder,
// then from the program's options (--no-music, --music-volume=N, --effects-volume=N,
// --language=CODE), which win for that start.
#pragma once
#include <string>
#include <string_view>

struct ParentSettings {
    bool Music = true;
    int MusicVolume = 100;    // percent
    int EffectsVolume = 100;  // percent
    std::string Language;     // a code ("de", "pt_BR", "en"); empty: the system's choice
    bool operator==(const ParentSettings&) const = default;
};

// "key=value" lines (music=on|off, music-volume=0..100, effects-volume=0..100, language=CODE or
// nothing), blank lines and
// # comments, after a UTF-8 byte-order mark if there is one. On anything else the settings stay as
// they were and reason says what and where, with control bytes shown as \xNN. A NUL byte ends its
// line, and note (when given) says where the first one was.
bool ParseParentSettings(std::string_view text, ParentSettings& settings, std::string& reason,
                         std::string* note = nullptr);

// The words of the command line over settings. An unknown word or a bad value is left out, with
// reason saying which; the rest still apply.
bool ApplyProgramOptions(std::string_view commandLine, ParentSettings& settings, std::string& reason);

// The settings file (missing: the defaults), then the options; a damaged file or option, a file that
// is not a regular one or may not be read, and a settings folder whose path is too long are reported
// in one line on the error output and in the log, and ignored.
ParentSettings LoadParentSettings(const char* commandLine);

// Sets the music's and the effects' volumes for the outputs opened from now on, and the language
// (a code with no catalogue, nor its language, is English, and is said in the log).
void ApplyParentSettings(const ParentSettings& settings);
