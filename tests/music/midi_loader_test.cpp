// The MIDI file loader over byte strings: every result text, with the track and offset it names.
#include "music/midi_loader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/program_harness.h"
#include "tests/music/midi_bytes.h"

namespace {

// Writes byte strings to a file, loads them with LoadMidiFile and compares the returned text word
// for word. Two tables feed the parameterized tests: one holds whole files for faults in the
// header and chunk structure, the other only the events of a single track, which OneTrack wraps in
// a valid file. Load turns the loader's null result into an empty string, so empty means success
// throughout. Separate tests cover the contents of a loaded song, its release, and ReadVarLen on
// its own.
struct LoadCase {
    const char* name;
    Bytes file;
    const char* expected;  // null: loads
};

// Lets gtest print the case's name in a failure message instead of dumping the struct's bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// The folder is made once, on the first call. All cases share the one file name, each write
// replacing the file before it.
std::string Path() {
    static const std::string dir = platform::headless::ProgramHarness::MakeTempDir();
    return dir + "/song.mid";
}

// The caller owns what ends up in song and must free it, even when only the text is of interest.
std::string Load(const Bytes& file, MidiSong* song) {
    WriteFile(Path(), file);
    const char* text = LoadMidiFile(Path().c_str(), song);
    return text ? text : "";
}

Bytes Track(Bytes events) { return Concat({events, kEndOfTrack}); }
// The wrapper is 20 bytes long. Both of its size fields hold made-up values, so the wrapped cases
// load only as long as the loader does not hold these sizes against the file.
Bytes Riff(const Bytes& smf) { return Concat({{'R', 'I', 'F', 'F', 1, 2, 3, 4, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a', 9, 9, 9, 9}, smf}); }
// Adds no end-of-track event, so that a case can leave it out or cut an event short; Track appends
// one where it is wanted.
Bytes OneTrack(const Bytes& events) { return Concat({Header(0, 1, 96), Chunk(events)}); }
// The length takes two bytes: 81 48 is 1 * 128 + 72 = 200. With the delta time, FF and the type in
// front, the event is 205 bytes long.
Bytes Text200(std::uint8_t type, std::uint8_t filler = 'a') {
    Bytes meta = {0x00, 0xFF, type, 0x81, 0x48};
    meta.resize(meta.size() + 200, filler);
    return meta;
}
const std::string kInFile = "Error encountered in file: ";

// Several cases depend on how the 16 and 32 bit fields are read. A format of 0xFFFF and a count of
// 0x8000 are negative as signed numbers, and so is a track length starting with 80. The division
// 0xE728 has its top bit set, which marks SMPTE time. In TwoRiffWrappers one wrapper is taken off,
// and the second then stands where MThd is expected.
const LoadCase kHeaderCases[] = {
    {"ShortHeader", Bytes{'M', 'T', 'h', 'd', 0, 0}, "Error encountered when reading the MIDI file header."},
    {"RiffWithoutHeader", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'R', 'M', 'I', 'D', 'd', 'a', 't', 'a', 0, 0, 0, 0, 'M', 'T'},
     "Error encountered when reading the MIDI file header."},
    {"NotMThd", Concat({{'M', 'T', 'h', 'x', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96}, Chunk(kEndOfTrack)}),
     "Error encountered when reading the MIDI header chunk."},
    {"HeaderLength7", Concat({Header(0, 1, 96, 7), {0}, Chunk(kEndOfTrack)}), "Error encountered when reading the MIDI header chunk."},
    {"TwoRiffWrappers", Riff(Riff(Song(96, {kEndOfTrack}))), "Error encountered when reading the MIDI header chunk."},
    {"Smpte", Concat({Header(0, 1, 0xE728), Chunk(kEndOfTrack)}),
     "The SMPTE time codes used in this file are not supported by this program."},
    {"Format3", Concat({Header(3, 1, 96), Chunk(kEndOfTrack)}), "Error due to inconsistent information in MIDI header chunk."},
    {"FormatNegative", Concat({Header(0xFFFF, 1, 96), Chunk(kEndOfTrack)}),
     "Error due to inconsistent information in MIDI header chunk."},
    {"Format0TwoTracks", Concat({Header(0, 2, 96), Chunk(kEndOfTrack), Chunk(kEndOfTrack)}),
     "Error due to inconsistent information in MIDI header chunk."},
    {"Format0NoTrack", Header(0, 0, 96), "Error due to inconsistent information in MIDI header chunk."},
    {"Format2", Concat({Header(2, 1, 96), Chunk(kEndOfTrack)}), "The format of this MIDI file is not supported by this program."},
    {"NegativeTrackCount", Header(1, 0x8000, 96), "Error encountered when allocating memory for this file."},
    {"NegativeTrackLength", Concat({Header(0, 1, 96), {'M', 'T', 'r', 'k', 0x80, 0, 0, 0}}),
     "Error encountered when allocating memory for this file."},
    {"MissingTrack", Concat({Header(1, 2, 96), Chunk(kEndOfTrack)}), "Error encountered when reading track chunk."},
    {"ShortTrackHeader", Concat({Header(0, 1, 96), {'M', 'T', 'r', 'k', 0}}), "Error encountered when reading track chunk."},
    {"OtherChunkInTrackPlace", Concat({Header(0, 1, 96), Chunk(kEndOfTrack, "XFIH")}), "Error encountered when reading track chunk."},
    {"TrackShorterThanItsLength", Concat({Header(0, 1, 96), {'M', 'T', 'r', 'k', 0, 0, 0, 9, 0, 0xFF, 0x2F, 0}}),
     "Error encountered when reading track chunk."},
    {"Format1NoTracks", Header(1, 0, 96), nullptr},
    {"Division0", Concat({Header(0, 1, 0), Chunk(kEndOfTrack)}), nullptr},
    {"RiffWrapped", Riff(Song(96, {kEndOfTrack})), nullptr},
    {"BytesAfterLastTrack", Concat({Song(96, {kEndOfTrack}), {'j', 'u', 'n', 'k'}}), nullptr},
};

// A track case lists only what goes inside the chunk, so its length field always agrees with the
// bytes present.
struct TrackCase {
    const char* name;
    Bytes events;
    std::string expected;  // the track message after "Error encountered in file: "; empty: loads
};

void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.name; }

// Offsets count from the track's first data byte and include the byte that was refused: 00 90 80
// fails at offset 3. In the type 7 cases the length byte is at offset 3, so the 129 bytes skipped
// end at offset 133 and 72 fillers remain. As letters they make 24 groups of a delta time and two
// data bytes, and the end of track lines up again. As F5 bytes they fail on the fifth byte of the
// delta time, giving 138.
const TrackCase kTrackCases[] = {
    {"EmptyTrack", {}, "Track 0 Offset 0: Delta-time problem."},
    {"NoEndOfTrack", {0x00, 0x90, 0x40, 0x40}, "Track 0 Offset 4: Delta-time problem."},
    {"DeltaFiveBytes", {0x80, 0x80, 0x80, 0x80, 0x05, 0xFF, 0x2F, 0x00}, ""},
    {"DeltaPastLimit", {0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x2F, 0x00}, "Track 0 Offset 5: Delta-time problem."},
    // 0x3FFFFFFF twice, then 1 more (2147483647) or 2 more.
    {"TicksFitExactly", {0x83, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00, 0x83, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00, 0x01, 0xFF, 0x2F, 0x00}, ""},
    {"TicksOneTooMany",
     {0x83, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00, 0x83, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00, 0x02, 0xFF, 0x2F, 0x00},
     "Track 0 Offset 17: Total ticks can't fit in integer."},
    {"NoFirstByte", {0x00}, "Track 0 Offset 1: First byte problem."},
    {"MetaWithoutType", {0x00, 0xFF}, "Track 0 Offset 2: Second byte problem on meta-event."},
    {"TextWithoutLength", {0x00, 0xFF, 0x01}, "Track 0 Offset 3: Variable-length problem on meta-event."},
    {"TextCutShort", {0x00, 0xFF, 0x01, 0x05, 'a'}, "Track 0 Offset 5: Variable-length data on meta-event."},
    {"OtherMetaWithoutLength", {0x00, 0xFF, 0x21}, "Track 0 Offset 3: Length problem on meta-event."},
    {"OtherMetaCutShort", {0x00, 0xFF, 0x21, 0x02, 0x00}, "Track 0 Offset 5: Data problem on meta-event."},
    {"SysExWithoutLength", {0x00, 0xF0}, "Track 0 Offset 2: Variable-length problem on SysEx message."},
    {"SysExCutShort", {0x00, 0xF0, 0x03, 0x01}, "Track 0 Offset 4 Variable-Length data on SysEx message."},
    {"EscapeCutShort", {0x00, 0xF7, 0x02}, "Track 0 Offset 3 Variable-Length data on SysEx message."},
    {"F1", {0x00, 0xF1, 0x00}, "Track 0 Offset 2: Incorrect first byte."},
    {"FE", {0x00, 0xFE}, "Track 0 Offset 2: Incorrect first byte."},
    {"StatusAlone", {0x00, 0x90}, "Track 0 Offset 2: Message first data byte problem."},
    {"FirstDataIsStatus", {0x00, 0x90, 0x80}, "Track 0 Offset 3: Message first data byte problem."},
    {"SecondDataMissing", {0x00, 0x90, 0x40}, "Track 0 Offset 3: Message second data byte problem."},
    {"SecondDataIsStatus", {0x00, 0x90, 0x40, 0x90}, "Track 0 Offset 4: Message second data byte problem."},
    {"EndWithoutLengthByte", {0x00, 0xFF, 0x2F}, ""},
    {"AnythingAfterEnd", {0x00, 0xFF, 0x2F, 0x00, 0xF4, 0xF4}, ""},
    {"Text200", Concat({Text200(0x01), kEndOfTrack}), ""},
    // Type 7 takes one length byte (0x81 = 129), so the rest of the text is read as events: letters
    // make messages of two data bytes, bytes with bit 7 set a delta time past the limit.
    {"Type7TextReadAsEvents", Concat({Text200(0x07), kEndOfTrack}), ""},
    {"Type7TextReadAsDelta", Concat({Text200(0x07, 0xF5), kEndOfTrack}), "Track 0 Offset 138: Delta-time problem."},
    {"Type7Exactly129", Concat({{0x00, 0xFF, 0x07, 0x81}, Bytes(129, 'a'), kEndOfTrack}), ""},
    {"DataByteBeforeAnyStatus", Track({0x00, 0x40, 0x40}), ""},
    {"DataByteBeforeAnyStatusTakesTwo", {0x00, 0x40, 0x40}, "Track 0 Offset 3: Delta-time problem."},
    {"RunningStatusAfterMeta", Track({0x00, 0x90, 0x40, 0x40, 0x00, 0xFF, 0x01, 0x00, 0x00, 0x41, 0x40}), ""},
    {"RunningStatusAfterSysEx", Track({0x00, 0xC0, 0x05, 0x00, 0xF0, 0x01, 0xF7, 0x00, 0x06}), ""},
    {"ProgramChangeOneDataByte", Track({0x00, 0xC3, 0x05, 0x00, 0xD3, 0x10}), ""},
};

class LoaderHeaderTest : public testing::TestWithParam<LoadCase> {};

// Runs once for each entry of kHeaderCases, those that load included.
TEST_P(LoaderHeaderTest, GivesItsText) {
    MidiSong song{};
    std::string text = Load(GetParam().file, &song);
    // A null expected text must be replaced here, because comparing a std::string with a null
    // pointer is undefined.
    EXPECT_EQ(text, GetParam().expected ? GetParam().expected : "");
    if (GetParam().expected) {
        EXPECT_EQ(song.tracks, nullptr) << "a failed load leaves the song owning nothing";
    }
    // Called after failed loads too, so FreeMidiSong has to accept a song whose tracks pointer is
    // null.
    FreeMidiSong(&song);
}

// The case names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, LoaderHeaderTest, testing::ValuesIn(kHeaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

class LoaderTrackTest : public testing::TestWithParam<TrackCase> {};

TEST_P(LoaderTrackTest, NamesTrackAndOffset) {
    MidiSong song{};
    std::string text = Load(OneTrack(GetParam().events), &song);
    // The common prefix is added only for failures; adding it to an empty text would make a case
    // that loads look like a failure.
    EXPECT_EQ(text, GetParam().expected.empty() ? "" : kInFile + GetParam().expected);
    FreeMidiSong(&song);
}

INSTANTIATE_TEST_SUITE_P(Tracks, LoaderTrackTest, testing::ValuesIn(kTrackCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LoaderTest, MissingFile) {
    MidiSong song{};
    EXPECT_STREQ(LoadMidiFile((Path() + ".none").c_str(), &song), "File cannot be loaded for reading.");
}

// In t0 the tempo event carries 07 A1 20, which is 500000, and the delta time 83 60 is 3 * 128 +
// 96 = 480 ticks. In t1 the delta times are 16, then 81 00 = 128, then 0, together 144.
TEST(LoaderTest, LoadedSongHoldsHeaderTracksAndTickLengths) {
    MidiSong song{};
    Bytes t0 = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x83, 0x60, 0xFF, 0x2F, 0x00};
    Bytes t1 = {0x10, 0x90, 0x40, 0x40, 0x81, 0x00, 0x80, 0x40, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    ASSERT_EQ(Load(Song(480, {t0, t1}), &song), "");
    EXPECT_EQ(song.format, 1);
    EXPECT_EQ(song.trackCount, 2);
    EXPECT_EQ(song.division, 480);
    EXPECT_EQ(song.tempo, 500000);
    ASSERT_NE(song.tracks, nullptr);
    EXPECT_EQ(song.tracks[0].length, static_cast<int>(t0.size()));
    EXPECT_EQ(Bytes(song.tracks[1].data, song.tracks[1].data + song.tracks[1].length), t1);
    EXPECT_EQ(song.tracks[0].tickLength, 480);
    EXPECT_EQ(song.tracks[1].tickLength, 0x10 + 128);
    // These two fields belong to playback, and loading must leave them at their starting values.
    EXPECT_EQ(song.tracks[1].readPos, nullptr);
    EXPECT_EQ(song.tracks[1].ended, 0);
    FreeMidiSong(&song);
    // Freeing also clears the pointer, so the song no longer refers to released memory.
    EXPECT_EQ(song.tracks, nullptr);
}

TEST(LoaderTest, RiffWrappedLoadsLikeTheBareFile) {
    Bytes bare = Song(96, {{0x00, 0x90, 0x40, 0x40, 0x60, 0x80, 0x40, 0x00, 0x00, 0xFF, 0x2F, 0x00}});
    MidiSong a{}, b{};
    ASSERT_EQ(Load(bare, &a), "");
    // This overwrites the file a was loaded from, and a's bytes are still compared below, so a
    // song must hold its own copy of the track data.
    ASSERT_EQ(Load(Riff(bare), &b), "");
    EXPECT_EQ(a.format, b.format);
    EXPECT_EQ(a.trackCount, b.trackCount);
    EXPECT_EQ(a.division, b.division);
    EXPECT_EQ(Bytes(a.tracks[0].data, a.tracks[0].data + a.tracks[0].length),
              Bytes(b.tracks[0].data, b.tracks[0].data + b.tracks[0].length));
    FreeMidiSong(&a);
    FreeMidiSong(&b);
}

// Tracks are numbered from 0, and the offset starts again in each track: the F2 is the second byte
// of the second track, hence Track 1 Offset 2.
TEST(LoaderTest, FailureInALaterTrackNamesItAndReleasesTheEarlierOnes) {
    MidiSong song{};
    std::string text = Load(Song(96, {kEndOfTrack, {0x00, 0xF2}}), &song);
    EXPECT_EQ(text, kInFile + "Track 1 Offset 2: Incorrect first byte.");
    EXPECT_EQ(song.tracks, nullptr);
}

// consumed is how far the cursor moves, and it is checked for failures as well, since the loader's
// messages name offsets.
struct VarLenCase {
    Bytes bytes;
    bool ok;
    std::uint32_t value;
    std::size_t consumed;
};

// Each byte adds seven bits, and bit 7 says that another follows: 81 00 is 1 * 128 + 0. The
// largest value accepted is 0x3FFFFFFF; 84 80 80 80 00 would be 0x40000000 and is refused. Four
// bytes reach at most 0x0FFFFFFF, so the limit can only be passed on the fifth.
TEST(LoaderTest, ReadVarLen) {
    const VarLenCase cases[] = {
        {{0x00}, true, 0, 1},
        {{0x7F}, true, 0x7F, 1},
        {{0x81, 0x00}, true, 0x80, 2},
        {{0x80, 0x80, 0x80, 0x80, 0x05}, true, 5, 5},
        {{0x83, 0xFF, 0xFF, 0xFF, 0x7F}, true, 0x3FFFFFFF, 5},
        {{0x84, 0x80, 0x80, 0x80, 0x00}, false, 0, 5},
        {{0x81}, false, 0, 1},
        {{}, false, 0, 0},
    };
    for (const VarLenCase& c : cases) {
        const std::uint8_t* cursor = c.bytes.data();
        std::uint32_t value = 0;
        EXPECT_EQ(ReadVarLen(&cursor, c.bytes.data() + c.bytes.size(), &value), c.ok);
        // The value is compared only after success; what a failed read leaves in it is not part of
        // the rule tested here.
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
        EXPECT_EQ(static_cast<std::size_t>(cursor - c.bytes.data()), c.consumed);
    }
}

}  // namespace
