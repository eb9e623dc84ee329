// The background song: a circus march in C major, written as plain data.
// Melody cells are "note:eighths" ("R" rests); every bar holds eight eighths.
#pragma once

namespace resgen {

struct Section {
    const char* name;
    const char* melody;     // bars separated by '|'
    const char* chords[8];  // one chord per bar
    bool glockenspiel;      // the glockenspiel doubles the melody an octave up
};

constexpr Section kSections[] = {
    {"A",
     "G4:1 C5:1 E5:2 G5:2 E5:2 | A5:2 G5:2 E5:2 C5:2 | F5:2 A5:2 C6:3 A5:1 | G5:3 F5:1 E5:2 D5:2 |"
     "E5:1 F5:1 G5:2 C6:2 G5:2 | A5:2 E5:2 C5:2 A4:2 | D5:2 G5:2 B5:2 D6:2 | C6:4 R:4",
     {"C", "C", "F", "G", "C", "Am", "G", "C"}, false},
    {"A2",
     "G4:1 C5:1 E5:2 G5:2 E5:2 | A5:2 G5:2 E5:2 C5:2 | F5:2 A5:2 C6:3 A5:1 | G5:3 F5:1 E5:2 D5:2 |"
     "E5:1 F5:1 G5:2 C6:2 G5:2 | A5:2 F5:2 D5:2 B4:2 | C5:2 E5:2 D5:2 B4:2 | C5:4 R:4",
     {"C", "C", "F", "G", "C", "F", "G", "C"}, false},
    {"B",
     "A5:1 A5:1 A5:2 C6:2 A5:2 | F5:2 G5:2 A5:4 | G5:1 G5:1 G5:2 E5:2 G5:2 | C5:2 D5:2 E5:4 |"
     "F5:2 E5:2 D5:2 F5:2 | B4:2 D5:2 G5:4 | E5:2 G5:2 C6:2 E6:2 | D6:4 B5:2 G5:2",
     {"F", "F", "C", "C", "Dm", "G", "C", "G"}, true},
    {"C",
     "E5:1 D#5:1 E5:1 G5:1 C6:2 G5:2 | A5:1 G#5:1 A5:1 C6:1 E6:2 C6:2 | F5:1 E5:1 F5:1 A5:1 C6:2 A5:2 |"
     "G5:2 B5:2 D6:4 | E6:2 D6:1 C6:1 B5:2 C6:2 | A5:2 G5:1 F5:1 E5:2 C5:2 | D5:2 F5:2 A5:2 F5:2 |"
     "G5:2 B5:2 D6:2 B5:2",
     {"C", "Am", "F", "G", "C", "Am", "Dm", "G"}, true},
};

// The order of the sections; the song ends on a full bar so that it loops cleanly.
constexpr int kSectionOrder[] = {0, 1, 2, 0, 3, 1};

struct Chord {
    const char* name;
    int bass;      // root in the tuba's register
    int fifth;     // the alternate bass note
    int notes[3];  // the accordion's voicing
};

constexpr Chord kChords[] = {
    {"C", 36, 43, {60, 64, 67}},  {"F", 41, 36, {60, 65, 69}}, {"G", 43, 38, {59, 62, 67}},
    {"Am", 45, 40, {60, 64, 69}}, {"Dm", 38, 45, {62, 65, 69}},
};

constexpr int kTicksPerQuarter = 480;
constexpr int kMicrosecondsPerQuarter = 454545;  // 132 beats per minute

// General MIDI programs and channels (0-based; channel 9 is the drum kit).
struct Part {
    const char* trackName;
    int channel;
    int program;
    int volume;
    int pan;
};

constexpr Part kMelody = {"Clarinet", 0, 71, 100, 58};
constexpr Part kGlockenspiel = {"Glockenspiel", 1, 9, 72, 80};
constexpr Part kAccordion = {"Accordion", 2, 21, 70, 44};
constexpr Part kTuba = {"Tuba", 3, 58, 96, 64};
constexpr Part kDrums = {"Drums", 9, 0, 88, 64};

constexpr int kKick = 35, kSnare = 38, kClosedHat = 42, kCrash = 49;

}  // namespace resgen
