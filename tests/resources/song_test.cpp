// The background song: a well-formed format-1 Standard MIDI File that plays for 1 to 3 minutes.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// start and end are absolute ticks, and channel counts from 0, as in the file.
struct Note {
    int channel, key, start, end;
};

// What Parse gathers over all tracks. Ticks count from the start of each track, so events of
// different tracks share one time line; a later tempo at the same tick, or a later program on the
// same channel, replaces the earlier one.
struct Song {
    int format = -1, tracks = 0, division = 0;
    std::map<int, int> tempoAt;  // tick -> microseconds per quarter
    std::map<int, int> programOf;
    std::vector<Note> notes;
    int endTick = 0;
    int unfinishedNotes = 0;
    // In ticks, and measured before any kind of event, the end-of-track event included.
    int longestDelta = 0;
};

int Be32(const unsigned char* p) { return p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// Walks every chunk and event strictly; any fault fails the calling test.
Song Parse(const std::vector<unsigned char>& f) {
    Song song;
    EXPECT_GE(f.size(), 14u);
    // The size is tested first, so the header bytes are read only when they exist.
    if (f.size() < 14 || std::string(f.begin(), f.begin() + 4) != "MThd" || Be32(&f[4]) != 6) {
        ADD_FAILURE() << "no MThd header of length 6";
        return song;
    }
    song.format = f[8] << 8 | f[9];
    song.tracks = f[10] << 8 | f[11];
    song.division = f[12] << 8 | f[13];
    std::size_t at = 14;
    for (int t = 0; t < song.tracks; ++t) {
        if (at + 8 > f.size() || std::string(f.begin() + at, f.begin() + at + 4) != "MTrk") {
            ADD_FAILURE() << "track " << t << " chunk missing";
            return song;
        }
        // The chunk length leaves out the 8 bytes of name and length: a track at 14 with length 20
        // ends at 42.
        const std::size_t end = at + 8 + Be32(&f[at + 4]);
        if (end > f.size()) {
            ADD_FAILURE() << "track " << t << " runs past the file";
            return song;
        }
        std::size_t p = at + 8;
        // Both start afresh in each track; a running status does not carry over from the track
        // before.
        int tick = 0, status = 0;
        bool ended = false;
        // Start tick of each note now held, by channel and key. A second note-on for a held key
        // overwrites the start, so its second note-off finds nothing and fails the test.
        std::map<std::pair<int, int>, int> sounding;
        // Reads seven bits a byte, highest first, while the top bit is set: 0x81 0x48 gives 1 *
        // 128 + 72 = 200. After four bytes without an end, or at the end of the track, it reports
        // a failure and moves p to the end, which stops the event loop.
        auto varLen = [&]() {
            int value = 0;
            for (int i = 0; i < 4 && p < end; ++i) {
                const int byte = f[p++];
                value = value << 7 | (byte & 0x7F);
                if (!(byte & 0x80)) return value;
            }
            ADD_FAILURE() << "bad variable-length number in track " << t;
            p = end;
            return 0;
        };
        while (p < end && !ended) {
            const int delta = varLen();
            song.longestDelta = std::max(song.longestDelta, delta);
            tick += delta;
            if (p >= end) break;
            int first = f[p];
            if (first == 0xFF) {
                const int type = f[p + 1];
                p += 2;
                const int length = varLen();
                // The length has been read by now, so p must stand exactly at the chunk's end.
                if (type == 0x2F) {
                    ended = true;
                    EXPECT_EQ(length, 0);
                    EXPECT_EQ(p, end) << "end of track is the last event of track " << t;
                } else if (type == 0x51) {
                    EXPECT_EQ(length, 3);
                    // Three bytes, high byte first: 07 A1 20 is 500000 microseconds per quarter,
                    // or 120 beats a minute.
                    song.tempoAt[tick] = f[p] << 16 | f[p + 1] << 8 | f[p + 2];
                }
                p += length;
                continue;
            }
            // System exclusive data is skipped by its length.
            if (first == 0xF0 || first == 0xF7) {
                ++p;
                p += varLen();
                continue;
            }
            // With the top bit clear, the byte is already data and the last status applies again
            // (running status), so p must not move.
            if (first & 0x80) status = first, ++p;
            if (status == 0) {
                ADD_FAILURE() << "data byte without status in track " << t;
                return song;
            }
            const int kind = status & 0xF0, channel = status & 0x0F;
            const int a = f[p++];
            // Program change and channel pressure carry one data byte, the other channel messages
            // two.
            const int b = (kind == 0xC0 || kind == 0xD0) ? 0 : f[p++];
            EXPECT_LT(a, 128);
            EXPECT_LT(b, 128);
            if (kind == 0xC0) song.programOf[channel] = a;
            // A note-on with velocity 0 is a note-off, so it falls to the branch below.
            if (kind == 0x90 && b > 0) {
                sounding[{channel, a}] = tick;
            } else if (kind == 0x80 || (kind == 0x90 && b == 0)) {
                auto it = sounding.find({channel, a});
                EXPECT_NE(it, sounding.end()) << "note off without note on";
                if (it != sounding.end()) song.notes.push_back({channel, a, it->second, tick}), sounding.erase(it);
            }
        }
        EXPECT_TRUE(ended) << "track " << t << " has no end-of-track event";
        EXPECT_EQ(p, end) << "track " << t << " length";
        song.unfinishedNotes += int(sounding.size());
        // The song lasts as long as its longest track, counting the wait before the end-of-track
        // event.
        song.endTick = std::max(song.endTick, tick);
        at = end;
    }
    EXPECT_EQ(at, f.size()) << "nothing after the last track";
    return song;
}

Song LoadSong() {
    std::ifstream in(std::string(PINTALOO_DATA_DIR) + "/zirko20.mid", std::ios::binary);
    EXPECT_TRUE(in);
    return Parse(std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
}

TEST(Song, IsAFormatOneFileWithSeveralTracks) {
    const Song song = LoadSong();
    EXPECT_EQ(song.format, 1);
    EXPECT_GE(song.tracks, 4);
    EXPECT_GT(song.division, 0);
    // With the top bit set, division would count SMPTE frames instead of ticks per quarter, and
    // the time sums below would not hold.
    EXPECT_EQ(song.division & 0x8000, 0) << "metrical timing";
    EXPECT_EQ(song.unfinishedNotes, 0);
}

TEST(Song, LastsOneToThreeMinutesByItsTempoMap) {
    const Song song = LoadSong();
    ASSERT_GT(song.division, 0);
    double seconds = 0;
    // 500000 is the standard's tempo until the first tempo event.
    int tick = 0, tempo = 500000;
    // The map runs in tick order. Each stretch is timed with the tempo in force before the event:
    // at division 480 and tempo 500000, 960 ticks add 1 second. The stretch after the last event
    // is added below.
    for (const auto& [at, microseconds] : song.tempoAt) {
        seconds += double(at - tick) * tempo / song.division / 1e6;
        tick = at, tempo = microseconds;
    }
    seconds += double(song.endTick - tick) * tempo / song.division / 1e6;
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 180.0);
    // It loops on a bar line (4/4): its tracks end just before it, by the player's 10 ms rest after
    // its reset and its first tick, so that the first bar comes again on the beat.
    const int bar = 4 * song.division;
    // Time from the end to the next bar line, at the last tempo. With division 480 a bar is 1920
    // ticks; an end at tick 1910 leaves 10 ticks, about 10.4 ms. An end exactly on the line counts
    // as a whole bar and fails.
    const double leadMs = double(bar - song.endTick % bar) * tempo / song.division / 1000.0;
    EXPECT_GE(leadMs, 10.0);
    EXPECT_LE(leadMs, 12.0);
}

// The player counts each wait down in single precision: a wait of many bars loses time (a tenth of a
// percent for the whole song in one wait), one of a bar keeps it to a few milliseconds.
TEST(Song, NoTrackWaitsLongerThanABar) {
    const Song song = LoadSong();
    EXPECT_LE(song.longestDelta, 4 * song.division);
}

// Practical sounding ranges of the General MIDI instruments a cheerful band might use.
struct Range {
    // Program numbers count from 0, as in the file; low and high are both allowed.
    int program, low, high;
};
const Range kRanges[] = {
    {0, 21, 108},  {9, 72, 108}, {11, 53, 89}, {21, 53, 96}, {24, 40, 88}, {32, 28, 67}, {33, 28, 67},
    {56, 52, 86},  {57, 40, 77}, {58, 26, 65}, {60, 34, 77}, {65, 49, 81}, {68, 58, 91}, {71, 50, 96},
    {72, 74, 108}, {73, 60, 96},
};

TEST(Song, NotesLieInTheirInstrumentsRanges) {
    const Song song = LoadSong();
    ASSERT_FALSE(song.notes.empty());
    std::map<int, int> notesPerChannel;
    for (const Note& note : song.notes) {
        // Counted before the drum branch leaves the loop, so that channel 9 is included in the
        // checks at the end.
        ++notesPerChannel[note.channel];
        if (note.channel == 9) {
            EXPECT_GE(note.key, 35) << "drum keys of the General MIDI kit";
            EXPECT_LE(note.key, 81);
            continue;
        }
        // Parse keeps one program per channel, the last it read, so every note of a channel is
        // judged by that one.
        const auto program = song.programOf.find(note.channel);
        ASSERT_NE(program, song.programOf.end()) << "channel " << note.channel << " has no instrument";
        const Range* range = nullptr;
        for (const Range& r : kRanges)
            if (r.program == program->second) range = &r;
        // An instrument missing from the table fails here, so a new one in the song needs its
        // range added.
        ASSERT_NE(range, nullptr) << "program " << program->second << " has no known range";
        EXPECT_GE(note.key, range->low) << "program " << range->program;
        EXPECT_LE(note.key, range->high) << "program " << range->program;
    }
    EXPECT_GE(notesPerChannel.size(), 4u) << "several instruments";
    // count does not insert the key, as indexing would, so a missing drum channel stays missing.
    EXPECT_GT(notesPerChannel.count(9), 0u) << "drums on channel 10";
}

}  // namespace
