#include "tools/resgen/song.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "tools/resgen/song_score.h"

namespace resgen {
namespace {

constexpr int kEighth = kTicksPerQuarter / 2;
constexpr int kBar = kTicksPerQuarter * 4;
// 11.4 ms at 132 beats a minute: the player's 10 ms rest after its reset and its first tick.
constexpr int kLoopLeadTicks = 12;

struct Event {
    int tick;
    int order;  // at equal ticks: controls first, then note-offs, then note-ons
    std::vector<std::uint8_t> bytes;
};

class Track {
public:
    explicit Track(const char* name) { meta(0, 0x03, name); }
    void meta(int tick, int type, const std::string& data) {
        std::vector<std::uint8_t> bytes{0xFF, std::uint8_t(type), std::uint8_t(data.size())};
        bytes.insert(bytes.end(), data.begin(), data.end());
        events_.push_back({tick, 0, bytes});
    }
    void control(int tick, int status, int a, int b = -1) {
        std::vector<std::uint8_t> bytes{std::uint8_t(status), std::uint8_t(a)};
        if (b >= 0) bytes.push_back(std::uint8_t(b));
        events_.push_back({tick, 0, bytes});
    }
    void note(int channel, int tick, int length, int key, int velocity) {
        events_.push_back({tick, 2, {std::uint8_t(0x90 | channel), std::uint8_t(key), std::uint8_t(velocity)}});
        events_.push_back({tick + length, 1, {std::uint8_t(0x80 | channel), std::uint8_t(key), 0}});
    }
    void setUp(const Part& part) {
        if (part.channel != 9) control(0, 0xC0 | part.channel, part.program);
        control(0, 0xB0 | part.channel, 7, part.volume);
        control(0, 0xB0 | part.channel, 10, part.pan);
    }
    // The track up to endTick: what would come later (the last notes' ends) comes at the end, and
    // a rest longer than a bar is split at each bar line by an empty marker, so that no wait is
    // longer than a bar. The player counts a wait down in single precision: one long wait would lose
    // a tenth of a percent (63 ms over the song), a bar's wait keeps time to a few ms.
    std::vector<std::uint8_t> chunk(int endTick) {
        for (Event& e : events_) e.tick = std::min(e.tick, endTick);
        std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        std::vector<std::uint8_t> body;
        int last = 0;
        auto waitUntil = [&](int tick) {
            while (tick - last > kBar) {
                const int bar = (last / kBar + 1) * kBar;
                putVarLen(body, bar - last);
                body.insert(body.end(), {0xFF, 0x06, 0x00});
                last = bar;
            }
            putVarLen(body, tick - last);
            last = tick;
        };
        for (const Event& e : events_) {
            waitUntil(e.tick);
            body.insert(body.end(), e.bytes.begin(), e.bytes.end());
        }
        waitUntil(endTick);
        body.insert(body.end(), {0xFF, 0x2F, 0x00});
        std::vector<std::uint8_t> out{'M', 'T', 'r', 'k'};
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(body.size() >> shift));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }

private:
    // Splits the value into groups of 7 bits, lowest first, then writes them highest first with
    // the top bit set on all but the last: 480 becomes 0x83 0x60. The do loop runs at least once,
    // so 0 still yields one byte.
    static void putVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
        std::uint8_t groups[5];
        int count = 0;
        do {
            groups[count++] = value & 0x7F;
            value >>= 7;
        } while (value);
        while (count-- > 0) out.push_back(groups[count] | (count ? 0x80 : 0));
    }
    std::vector<Event> events_;
};

// "C5", "D#5", "Bb4" to a MIDI key (C4 = 60); -1 for a rest.
int ParseKey(const std::string& text) {
    if (text == "R") return -1;
    if (text.empty() || text[0] < 'A' || text[0] > 'G') {
        std::fprintf(stderr, "resgen: bad note %s\n", text.c_str());
        std::abort();
    }
    // Semitones above C, indexed by letter from A.
    static const int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int key = kLetters[text[0] - 'A'];
    std::size_t at = 1;
    if (text[at] == '#') ++key, ++at;
    else if (text[at] == 'b') --key, ++at;
    // "Bb4" gives 11 - 1 + 12 * (4 + 1) = 70.
    return key + 12 * (std::atoi(text.c_str() + at) + 1);
}

const Chord& FindChord(const char* name) {
    for (const Chord& chord : kChords)
        if (std::strcmp(chord.name, name) == 0) return chord;
    std::fprintf(stderr, "resgen: unknown chord %s\n", name);
    std::abort();
}

void AddMelody(Track& melody, Track& glock, const Section& section, int start) {
    // Bar lines turn into spaces and are otherwise ignored, so only the section's total length is
    // checked, not each bar's.
    std::string bars = section.melody;
    for (char& c : bars)
        if (c == '|') c = ' ';
    std::istringstream cells(bars);
    std::string cell;
    int tick = start;
    while (cells >> cell) {
        const std::size_t colon = cell.find(':');
        const int key = ParseKey(cell.substr(0, colon));
        const int length = std::atoi(cell.c_str() + colon + 1) * kEighth;
        if (key >= 0) {
            const bool onBeat = (tick - start) % kTicksPerQuarter == 0;
            // Ending 30 ticks early separates the notes: an eighth sounds for 210 of its 240
            // ticks. Notes that start on a quarter beat are played louder.
            melody.note(kMelody.channel, tick, length - 30, key, onBeat ? 100 : 86);
            if (section.glockenspiel) glock.note(kGlockenspiel.channel, tick, length - 30, key + 12, 80);
        }
        // Rests advance the time as well, though they add no event.
        tick += length;
    }
    if (tick != start + 8 * kBar) {
        std::fprintf(stderr, "resgen: section %s has %d eighths, not 64\n", section.name, (tick - start) / kEighth);
        std::abort();
    }
}

// Each bar has tuba on the first and third beats, the root and then the alternate note, with
// accordion chords and snare on the beats between. Closed hats mark every eighth, and a crash
// opens the section.
void AddBand(Track& accordion, Track& tuba, Track& drums, const Section& section, int start) {
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& chord = FindChord(section.chords[bar]);
        const int t = start + bar * kBar;
        tuba.note(kTuba.channel, t, kTicksPerQuarter - 60, chord.bass, 100);
        tuba.note(kTuba.channel, t + 2 * kTicksPerQuarter, kTicksPerQuarter - 60, chord.fifth, 90);
        for (int beat : {1, 3})
            for (int key : chord.notes)
                accordion.note(kAccordion.channel, t + beat * kTicksPerQuarter, kEighth + 60, key, 72);
        for (int eighth = 0; eighth < 8; ++eighth)
            drums.note(kDrums.channel, t + eighth * kEighth, 60, kClosedHat, eighth % 2 ? 50 : 70);
        drums.note(kDrums.channel, t, 120, kKick, 100);
        drums.note(kDrums.channel, t + 2 * kTicksPerQuarter, 120, kKick, 92);
        drums.note(kDrums.channel, t + kTicksPerQuarter, 120, kSnare, 84);
        drums.note(kDrums.channel, t + 3 * kTicksPerQuarter, 120, kSnare, 84);
        if (bar == 0) drums.note(kDrums.channel, t, 240, kCrash, 80);
    }
}

}  // namespace

std::vector<std::uint8_t> MakeSong() {
    Track conductor("Pintaloo March");
    Track melody(kMelody.trackName), glock(kGlockenspiel.trackName), accordion(kAccordion.trackName),
        tuba(kTuba.trackName), drums(kDrums.trackName);
    const int tempo = kMicrosecondsPerQuarter;
    conductor.meta(0, 0x51, std::string{char(tempo >> 16), char((tempo >> 8) & 0xFF), char(tempo & 0xFF)});
    conductor.meta(0, 0x58, std::string{4, 2, 24, 8});
    melody.setUp(kMelody);
    glock.setUp(kGlockenspiel);
    accordion.setUp(kAccordion);
    tuba.setUp(kTuba);
    drums.setUp(kDrums);
    int tick = 0;
    for (int index : kSectionOrder) {
        AddMelody(melody, glock, kSections[index], tick);
        AddBand(accordion, tuba, drums, kSections[index], tick);
        tick += 8 * kBar;
    }
    // Every track ends a little before the last bar line: the player resets the sound module at the
    // end, rests 10 ms and starts on its next tick, and so the first bar comes again on the beat.
    const int end = tick - kLoopLeadTicks;
    const int tracks = 6;
    std::vector<std::uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, tracks,
                                  std::uint8_t(kTicksPerQuarter >> 8), std::uint8_t(kTicksPerQuarter & 0xFF)};
    for (Track* t : {&conductor, &melody, &glock, &accordion, &tuba, &drums}) {
        const std::vector<std::uint8_t> chunk = t->chunk(end);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

}  // namespace resgen
