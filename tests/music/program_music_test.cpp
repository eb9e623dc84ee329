// The whole program on the headless host with its song: the music starts when the window shows,
// stops when another application is activated, starts from the beginning when the program is
// activated again, and Quit closes it before anything else so a later deactivation finds nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/headless/program_harness.h"
#include "platform/null/recording_midi.h"
#include "platform/null/virtual_timer.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::MidiRecord;
using platform::headless::ProgramHarness;

int Count(const std::vector<MidiRecord>& records, MidiRecord::Kind kind) {
    int n = 0;
    for (const MidiRecord& r : records) n += r.kind == kind;
    return n;
}

// Keeps the recorded order, so comparing two lists also compares the order of the messages within
// a tick.
std::vector<DWORD> MessagesOfTick(const std::vector<MidiRecord>& records, std::uint64_t tick) {
    std::vector<DWORD> out;
    for (const MidiRecord& r : records)
        if (r.kind == MidiRecord::Kind::Message && r.tick == tick) out.push_back(r.message);
    return out;
}

TEST(ProgramMusicTest, FollowsActivationAndStopsOnQuit) {
    platform::headless::VirtualTimer timer;
    platform::headless::RecordingMidi midi;
    // Gives each record the timer's current tick. The lambda refers to timer, which is declared
    // first and so outlives midi and program.
    midi.tick = [&] { return timer.Ticks(); };
    platform::headless::ProgramOptions options;
    options.resources = pintaloo_resources;
    options.resourceCount = pintaloo_resource_count;
    options.workDir = ProgramHarness::MakeTempDir();
    options.runtimeDir = ProgramHarness::MakeTempDir();
    // The program runs on a copy in a fresh directory, so files it changes there leave the source
    // data as it was.
    fs::copy(fs::path(PINTALOO_DATA_DIR), options.workDir, fs::copy_options::recursive);
    ProgramHarness program(options);
    program.Start();
    // The program must have dealt with each event before the records and timers are read.
    ASSERT_TRUE(program.WaitIdle());
    EXPECT_EQ(Count(midi.Records(), MidiRecord::Kind::Open), 1);
    EXPECT_EQ(timer.ActiveTimers(), 1u) << "the song plays from start-up, the window being active";
    timer.Step(1);
    const std::vector<DWORD> firstTick = MessagesOfTick(midi.Records(), 1);
    // Without this check two empty lists would pass the comparison after the restart.
    EXPECT_FALSE(firstTick.empty());

    program.SetActive(false);
    ASSERT_TRUE(program.WaitIdle());
    EXPECT_EQ(midi.OpenPorts(), 0);
    EXPECT_EQ(timer.ActiveTimers(), 0u);

    // Ticks 2 to 6 pass while the song is closed. The step after the restart is then tick 1 + 5 +
    // 1 = 7, whose messages must equal those of tick 1.
    timer.Step(5);
    program.SetActive(true);
    ASSERT_TRUE(program.WaitIdle());
    EXPECT_EQ(Count(midi.Records(), MidiRecord::Kind::Open), 2);
    timer.Step(1);
    EXPECT_EQ(MessagesOfTick(midi.Records(), 7), firstTick) << "the song starts again from its beginning";

    program.Key(VK_RETURN, '\r');
    ASSERT_TRUE(program.WaitIdle());
    program.Key('Q', 'q');
    ASSERT_TRUE(program.WaitIdle());
    EXPECT_EQ(midi.OpenPorts(), 0) << "Quit closes the music";
    // Counted after Quit, so even a second close on deactivation would show as an extra record.
    const std::size_t records = midi.Records().size();
    program.SetActive(false);
    ASSERT_TRUE(program.WaitIdle());
    EXPECT_EQ(midi.Records().size(), records);
    EXPECT_EQ(timer.ActiveTimers(), 0u);

    program.RequestClose();
    // The close request alone may not end the program, so Return is pressed between waits. The
    // limit of ten attempts keeps a program that will not end from holding the loop for ever.
    for (int attempt = 0; attempt < 10 && !program.Finished(); ++attempt) {
        program.WaitIdle(2000);
        if (!program.Finished()) program.Key(VK_RETURN, '\r');
    }
    EXPECT_TRUE(program.Join());
}

}  // namespace
