// The sequencer on a virtual 1 ms timer and a recording device: when each message goes out, the
// restart at the end of the song, and the songs at the edges of the tick arithmetic.
#include "music/midi_sequencer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/music/midi_test_rig.h"

namespace {

using platform::headless::MidiRecord;

// Plays hand-written songs through a MidiSequencer and compares what reaches the recording device,
// and on which tick, with ticks worked out by hand. Play writes the bytes to a file, opens the
// device and starts the song; rig.timer.Step then moves time on and the test reads the records
// back. At tempo 500000 and division 96 a 1 ms tick is 96 * 1000 / 500000 = 0.192 song ticks. A
// song's first tick reads the opening delta without counting it down, so an event at delta d
// sounds on tick 1 + ceil(d / 0.192). The threads test at the end uses real time instead.
class SequencerTest : public testing::Test {
protected:
    void Play(const Bytes& song) {
        path = rig.WriteSong(song);
        // CloseMidiOut does nothing while Output is null, so the handle is stored here for
        // TearDown to release.
        seq.Output = seq.OpenMidiOut(0);
        // Drops the records made by opening, so that a Reset found later in a test comes from the
        // song and not from the open.
        rig.midi.Clear();
        seq.StartSong(path.c_str());
    }
    void TearDown() override { seq.CloseMidiOut(); }

    // Declared before seq and so destroyed after it: the timer and device outlive the sequencer
    // that uses them.
    MidiTestRig rig;
    MidiSequencer seq;
    std::string path;
};

TEST_F(SequencerTest, OpeningResetsAndSetsEveryChannelToProgramZero) {
    HMIDIOUT out = seq.OpenMidiOut(0);
    ASSERT_NE(out, nullptr);
    auto records = rig.midi.Records();
    // One record for the open, one for the reset and 16 program changes. In each message the low
    // byte is the status, 0xC0 + channel, and the program above it is 0.
    ASSERT_EQ(records.size(), 18u);
    EXPECT_EQ(records[1].kind, MidiRecord::Kind::Reset);
    for (int ch = 0; ch < 16; ++ch) EXPECT_EQ(records[2 + ch].message, DWORD(0xC0 + ch));
    EXPECT_GE(rig.host.NowMicros(), 160'000u) << "10 ms after each program change";
    // This handle was not put into Output, so TearDown would not close it.
    midiOutClose(out);
}

TEST_F(SequencerTest, NoteAtDelta100SoundsOnTick522) {
    Play(Song(96, {{0x64, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00}}));
    // Delta 0x64 is 100, and 100 / 0.192 = 520.8, so 521 ticks of countdown follow the first tick:
    // 522.
    rig.timer.Step(600);
    EXPECT_EQ(rig.TicksOf(NoteOn(0x3C, 0x64)), std::vector<std::uint64_t>{522});
}

TEST_F(SequencerTest, OvershootCarriesIntoTheNextWait) {
    // Division 375 at tempo 500000 is 0.75 song ticks per millisecond.
    Play(Song(375, {{0x01, 0x90, 0x3C, 0x64, 0x02, 0x90, 0x3E, 0x64, 0x00, 0xFF, 0x2F, 0x00}}));
    // Tick 1 loads the wait of 1, tick 2 leaves 0.25 and tick 3 leaves -0.5, which sends the note.
    // From 1.5 the second note then needs two ticks, reaching exactly 0 on tick 5; a wait of 0 is
    // already due.
    rig.timer.Step(3);
    EXPECT_EQ(rig.TicksOf(NoteOn(0x3C, 0x64)), std::vector<std::uint64_t>{3});
    EXPECT_FLOAT_EQ(seq.Song.tracks[0].wait, 1.5f) << "-0.5 left over plus the next delta of 2";
    rig.timer.Step(3);
    EXPECT_EQ(rig.TicksOf(NoteOn(0x3E, 0x64)), std::vector<std::uint64_t>{5});
}

TEST_F(SequencerTest, TempoChangeInTrack0SpeedsTrack1InTheSameTick) {
    // Track 0 sets tempo 5000 on tick 54 (10 song ticks at 0.192); track 1's note at 12 would come
    // on tick 64 at the old tempo, on tick 55 if the new one only counted from the next tick.
    Bytes tempo = {0x0A, 0xFF, 0x51, 0x03, 0x00, 0x13, 0x88, 0x00, 0xFF, 0x2F, 0x00};
    // By tick 53 this wait has fallen to 12 - 52 * 0.192 = 2.016. On tick 54 track 0 goes first
    // and raises the step to 96 * 1000 / 5000 = 19.2, which uses up the rest at once.
    Bytes note = {0x0C, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00};
    Play(Song(96, {tempo, note}));
    rig.timer.Step(70);
    EXPECT_EQ(rig.TicksOf(NoteOn(0x3C, 0x64)), std::vector<std::uint64_t>{54});
}

TEST_F(SequencerTest, RestartsOnTheTickTheLastTrackEndsAfterAResetAndARestOf10Ticks) {
    Bytes a = {0x00, 0x90, 0x3C, 0x64, 0x81, 0x48, 0xFF, 0x2F, 0x00};  // ends on tick 1 + ceil(200 / 0.192) = 1043
    Bytes b = {0x00, 0x90, 0x3E, 0x64, 0x64, 0xFF, 0x2F, 0x00};        // ends on tick 522
    std::vector<std::uint64_t> restarts;
    rig.timer.onSetDuringTick = [&] { restarts.push_back(rig.timer.Ticks()); };
    Play(Song(96, {a, b}));
    rig.timer.Step(2110);
    // The device's reset rests 10 ms as ticks that do nothing (1044-1053): no blocking wait on the
    // timer thread, and the same pause in every run.
    EXPECT_EQ(restarts, (std::vector<std::uint64_t>{1043, 2096}));
    EXPECT_EQ(rig.TicksOf(NoteOn(0x3C, 0x64)), (std::vector<std::uint64_t>{1, 1054, 2107}));
    EXPECT_EQ(rig.host.NowMicros(), 160'000u) << "only the opening's waits passed; a restart waits for nothing";
    auto records = rig.midi.Records();
    auto reset = std::find_if(records.begin(), records.end(), [](const MidiRecord& r) { return r.kind == MidiRecord::Kind::Reset; });
    ASSERT_NE(reset, records.end());
    EXPECT_EQ(reset->tick, 1043u);
    EXPECT_EQ(std::next(reset)->message, NoteOn(0x3C, 0x64)) << "the reset comes before the song starts again";
    EXPECT_EQ(rig.timer.ActiveTimers(), 1u);
}

// Songs that end at once would be loaded again on every tick: each starts once a second instead.
TEST_F(SequencerTest, SongsThatEndWithinASecondStartOnceASecond) {
    const struct {
        const char* what;
        Bytes song;
    } cases[] = {
        {"no tracks", Header(1, 0, 96)},
        {"ends on tick 54", Song(96, {{0x00, 0x90, 0x3C, 0x64, 0x0A, 0xFF, 0x2F, 0x00}})},
        {"tempo 0", Song(96, {{0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00, 0x87, 0x68, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00}})},
        {"1 us a quarter at division 32767",
         Song(32767, {{0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x01, 0x83, 0x60, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00}})},
    };
    for (const auto& c : cases) {
        std::vector<std::uint64_t> restarts;
        rig.timer.onSetDuringTick = [&] { restarts.push_back(rig.timer.Ticks()); };
        Play(c.song);
        const std::uint64_t start = rig.timer.Ticks();
        rig.timer.Step(3000);
        ASSERT_EQ(restarts.size(), 3u) << c.what;
        for (std::size_t i = 1; i < restarts.size(); ++i) EXPECT_EQ(restarts[i] - restarts[i - 1], 1000u) << c.what;
        EXPECT_LE(restarts[0] - start, 1000u) << c.what;
        seq.CloseMidiOut();
        rig.timer.onSetDuringTick = nullptr;
    }
}

// A tick sends a bounded number of events; what is left follows on the next ticks, and the song's
// later events keep their times.
TEST_F(SequencerTest, ATickSendsAtMost32EventsAndTheSongKeepsTime) {
    Bytes events;
    for (int i = 0; i < 100; ++i) events.insert(events.end(), {0x00, 0x90, 0x30, 0x64});
    events.insert(events.end(), {0x64, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00});  // due on tick 522
    Play(Song(96, {events}));
    rig.timer.Step(600);
    const std::vector<std::uint64_t> burst = rig.TicksOf(NoteOn(0x30, 0x64));
    ASSERT_EQ(burst.size(), 100u);
    for (std::uint64_t tick = 1; tick <= 4; ++tick)
        EXPECT_EQ(std::count(burst.begin(), burst.end(), tick), tick < 4 ? 32 : 4) << "tick " << tick;
    EXPECT_EQ(rig.TicksOf(NoteOn(0x3C, 0x64)), std::vector<std::uint64_t>{522});
}

TEST_F(SequencerTest, RemovedFileEndsInSilence) {
    Play(Song(96, {{0x00, 0x90, 0x3C, 0x64, 0x0A, 0xFF, 0x2F, 0x00}}));
    rig.timer.Step(10);
    // A restart loads the song from its path again, so the deletion goes unnoticed until tick 54.
    std::remove(path.c_str());
    rig.timer.Step(100);
    EXPECT_EQ(rig.TicksOf(NoteOn(0x3C, 0x64)), std::vector<std::uint64_t>{1});
    EXPECT_EQ(rig.timer.ActiveTimers(), 0u) << "the timer is cancelled";
    EXPECT_EQ(seq.TimerActive, 1) << "the period stays in force until the next start or close";
    EXPECT_TRUE(rig.RecordsAfter(54).empty());
}

TEST_F(SequencerTest, Division0SendsOnlyWhatComesBeforeTheFirstWaitAndNeverEnds) {
    Play(Concat({Header(0, 1, 0), Chunk({0x00, 0x90, 0x3C, 0x64, 0x01, 0x90, 0x3E, 0x64, 0x00, 0xFF, 0x2F, 0x00})}));
    int before = rig.timer.TimersSet();
    // With division 0 the step is 0 and the wait of 1 before the second note never shrinks. The
    // first note has delta 0 and needs no countdown.
    rig.timer.Step(2000);
    EXPECT_EQ(rig.midi.Messages(), std::vector<DWORD>{NoteOn(0x3C, 0x64)});
    EXPECT_EQ(rig.timer.TimersSet(), before);
    EXPECT_DOUBLE_EQ(seq.TickStep(), 0.0);
}

TEST_F(SequencerTest, Tempo0SendsEverythingOnTheNextTickThenRestarts) {
    // The delta 0x87 0x68 is 7 * 128 + 0x68 = 1000, which would take 5209 ticks at 0.192. Tempo 0
    // is read on tick 1 and applies from the next countdown, on tick 2, where both waits run out
    // together.
    Bytes events = {0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00, 0x87, 0x68, 0x90, 0x3C, 0x64,
                    0x87, 0x68, 0x90, 0x3E, 0x64, 0x00, 0xFF, 0x2F, 0x00};
    std::vector<std::uint64_t> restarts;
    rig.timer.onSetDuringTick = [&] { restarts.push_back(rig.timer.Ticks()); };
    Play(Song(96, {events}));
    rig.timer.Step(2);
    EXPECT_EQ(rig.TicksOf(NoteOn(0x3C, 0x64)), std::vector<std::uint64_t>{2});
    EXPECT_EQ(rig.TicksOf(NoteOn(0x3E, 0x64)), std::vector<std::uint64_t>{2});
    EXPECT_EQ(restarts, std::vector<std::uint64_t>{2});
}

TEST_F(SequencerTest, SysExIsNeverSentAndADataByteFirstGoesUnderStatus0) {
    Play(Song(96, {{0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00, 0xF7, 0x01, 0x42,  // SysEx, escape
                    0x00, 0x40, 0x50,                                                        // before any status
                    0x00, 0x90, 0x3C, 0x64, 0x00, 0x3E, 0x64,                                // running status
                    0x00, 0xC1, 0x05, 0x00, 0xD2, 0x30, 0x00, 0xE1, 0x00, 0x40, 0x00, 0xFF, 0x2F, 0x00}}));
    rig.timer.Step(1);
    // Messages are packed with the status lowest, then the data bytes: 0x504000 is status 0 with
    // 0x40 and 0x50. Statuses 0xC1 and 0xD2 take one data byte, the others here two.
    EXPECT_EQ(rig.midi.Messages(),
              (std::vector<DWORD>{0x504000, NoteOn(0x3C, 0x64), NoteOn(0x3E, 0x64), 0x05C1, 0x30D2, 0x4000E1}));
}

// Program change and channel pressure (0xC0 to 0xDF, every channel) carry one data byte, the others
// two: a wrong count puts the track out of step, and the note after it is lost.
TEST_F(SequencerTest, DataBytesFollowTheStatusOnEveryChannel) {
    struct Case {
        std::uint8_t status;
        Bytes data;
        DWORD message;
    };
    const Case cases[] = {
        {0xBF, {0x07, 0x50}, 0x5007BF}, {0xC0, {0x05}, 0x05C0}, {0xCF, {0x05}, 0x05CF},
        {0xD0, {0x30}, 0x30D0},         {0xDF, {0x30}, 0x30DF}, {0xE0, {0x00, 0x40}, 0x4000E0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.status));
        Bytes events = {0x00, c.status};
        events.insert(events.end(), c.data.begin(), c.data.end());
        for (std::uint8_t b : {0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F, 0x00}) events.push_back(b);
        Play(Song(96, {events}));
        rig.timer.Step(1);
        EXPECT_EQ(rig.midi.Messages(), (std::vector<DWORD>{c.message, NoteOn(0x3C, 0x64)}));
        seq.CloseMidiOut();
    }
}

TEST_F(SequencerTest, FailedStartKeepsTheSongAndItsPath) {
    Play(Song(96, {{0x00, 0x90, 0x3C, 0x64, 0x0A, 0xFF, 0x2F, 0x00}}));
    rig.timer.Step(10);
    const std::string broken = rig.WriteSong({'n', 'o', 'p', 'e'}, "broken.mid");
    seq.StartSong(broken.c_str());
    EXPECT_STREQ(seq.SongPath, path.c_str());
    rig.timer.Step(1100);
    EXPECT_EQ(rig.TicksOf(NoteOn(0x3C, 0x64)), (std::vector<std::uint64_t>{1, 1001})) << "plays on and restarts";
}

// Music nobody hears needs no timer: without a device the song is loaded and nothing runs.
TEST_F(SequencerTest, StartWithoutDeviceStartsNoTimer) {
    const std::string song = rig.WriteSong(Song(96, {{0x00, 0x90, 0x3C, 0x64, 0x0A, 0xFF, 0x2F, 0x00}}));
    seq.StartSong(song.c_str());
    EXPECT_STREQ(seq.SongPath, song.c_str());
    EXPECT_EQ(rig.timer.TimersSet(), 0);
    EXPECT_EQ(seq.TimerActive, 0);
    rig.timer.Step(60);
    EXPECT_TRUE(rig.midi.Records().empty());
    seq.CloseMidiOut();
    EXPECT_EQ(rig.timer.ActiveTimers(), 0u);
}

TEST_F(SequencerTest, CloseStopsResetsClosesAndFreesTheSong) {
    Play(Song(96, {{0x00, 0x90, 0x3C, 0x64, 0x0A, 0xFF, 0x2F, 0x00}}));
    rig.timer.Step(5);
    seq.CloseMidiOut();
    auto records = rig.midi.Records();
    ASSERT_GE(records.size(), 2u);
    // The reset must come before the close, while the handle is still valid, to silence the note
    // left sounding.
    EXPECT_EQ(records[records.size() - 2].kind, MidiRecord::Kind::Reset);
    EXPECT_EQ(records.back().kind, MidiRecord::Kind::Close);
    EXPECT_EQ(seq.Output, nullptr);
    EXPECT_EQ(seq.Song.tracks, nullptr);
    EXPECT_EQ(seq.TimerActive, 0);
    EXPECT_EQ(rig.timer.ActiveTimers(), 0u);
}

// Files the loader accepts but whose meta lengths the player reads differently: it must stay inside
// the track's bytes and end the track there.
TEST_F(SequencerTest, PlayerStaysInsideTheTrack) {
    const Bytes cases[] = {
        {0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x2F},                   // end of track without its length byte
        Concat({{0x00, 0xFF, 0x07, 0x81}, Bytes(129, 0x01), kEndOfTrack}),  // player reads length 0x81 0x01...
        {0x00, 0xFF, 0x51, 0x01, 0x07, 0x00, 0xFF, 0x2F},              // tempo of one byte near the end
        Concat({{0x00, 0xFF, 0x21, 0x81}, Bytes(129, 0x7F), kEndOfTrack}),  // player: length 0x81 0x7F = 255
    };
    // In the last case 0x81 as a single byte is 129, the number of fill bytes, but 0x81 0x7F as a
    // variable-length number is 1 * 128 + 127 = 255, more than the track has left.
    for (const Bytes& events : cases) {
        Play(Song(96, {events}));
        rig.timer.Step(3);
        ASSERT_NE(seq.Song.tracks, nullptr);
        const MidiTrack& t = seq.Song.tracks[0];
        EXPECT_LE(t.readPos, t.data + t.length);
        // Play overwrites Output, so each round must close its device before the next one opens
        // another.
        seq.CloseMidiOut();
    }
}

}  // namespace

namespace {

// The window thread starts and stops songs while the timer thread restarts them: a song without
// tracks restarts on every tick, loading the file and replacing the song each time.
TEST(SequencerThreadsTest, WindowThreadAndRestartingTicksStayApart) {
    platform::headless::RecordingMidi midi;
    const std::string dir = platform::headless::ProgramHarness::MakeTempDir();
    const std::string empty = dir + "/empty.mid", song = dir + "/song.mid";
    WriteFile(empty, Header(1, 0, 96));
    WriteFile(song, Song(96, {{0x00, 0x90, 0x3C, 0x64, 0x01, 0xFF, 0x2F, 0x00}}));
    MidiSequencer seq;
    seq.OpenMusicDevice();
    for (int i = 0; i < 40; ++i) {
        // Odd rounds play the song without tracks, so the next StartSong meets a timer thread that
        // is busy restarting. The other song lasts 7 ticks, longer than the 3 ms sleep is meant to
        // take.
        seq.StartSong(i % 2 ? empty.c_str() : song.c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        // The interval of five is odd, so the closes alternate between the two songs: rounds 4,
        // 14, 24 and 34 close the one with a note, 9, 19, 29 and 39 the restarting one.
        if (i % 5 == 4) {
            seq.CloseMidiOut();
            seq.OpenMusicDevice();
        }
    }
    seq.CloseMidiOut();
    EXPECT_EQ(seq.TimerActive, 0);
    EXPECT_EQ(midi.OpenPorts(), 0);
    const std::size_t records = midi.Records().size();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(midi.Records().size(), records) << "nothing ticks after the close";
}

}  // namespace
