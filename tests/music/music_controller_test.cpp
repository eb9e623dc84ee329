// The music controller: which device it opens, and how activation starts and stops the song.
#include "music/music_controller.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/music/midi_test_rig.h"

namespace {

using platform::headless::MidiRecord;

// The note at delta 0 goes out on the first tick after a start. The track's end, 10 song ticks
// later at 0.192 per millisecond, falls on the 54th, so a test that steps fewer ticks hears
// exactly one note per start.
const Bytes kSong = Song(96, {{0x00, 0x90, 0x3C, 0x64, 0x0A, 0xFF, 0x2F, 0x00}});

// Runs in a folder holding zirko20.mid, as the program's working folder does.
class ControllerTest : public testing::Test {
protected:
    explicit ControllerTest(std::vector<std::string> devices = {"Recording MIDI out"}) : rig(std::move(devices)) {}
    void SetUp() override {
        ASSERT_NE(getcwd(previousDir, sizeof(previousDir)), nullptr);
        rig.WriteSong(kSong, "zirko20.mid");
        ASSERT_EQ(chdir(rig.dir.c_str()), 0);
    }
    void TearDown() override {
        music.CloseMusic();
        music.Sequencer.StopSong();
        // The working folder belongs to the whole process: left changed, it would carry over into
        // the tests that run after this one.
        ASSERT_EQ(chdir(previousDir), 0);
    }
    // Device numbers in the order they were opened, repeats included, so the size also tells how
    // often a device was opened.
    std::vector<UINT> OpenedDevices() const {
        std::vector<UINT> out;
        for (const auto& r : rig.midi.Records())
            if (r.kind == MidiRecord::Kind::Open) out.push_back(r.device);
        return out;
    }
    // InitMusic runs with whatever AppActive the test has left, and MusicStarted is raised only
    // once it has returned.
    void StartUp() {
        music.InitMusic();
        music.MusicStarted = 1;
    }

    // Declared before the controller, so it is built first and destroyed last: the timer and the
    // devices outlive the sequencer that uses them.
    MidiTestRig rig;
    MusicController music;
    char previousDir[4096] = {};
};

struct ChoiceCase {
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> devices;
    // Indexes into devices whose capability query is made to fail.
    std::set<UINT> failingCaps;
    int expectedId;
    UINT expectedOpened;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class DeviceChoiceTest : public ControllerTest, public testing::WithParamInterface<ChoiceCase> {
protected:
    // The base has built the rig by now and the test body has not run, so the failures are in
    // place before InitMusic looks at the devices.
    DeviceChoiceTest() : ControllerTest(GetParam().devices) { rig.midi.failingCaps = GetParam().failingCaps; }
};

TEST_P(DeviceChoiceTest, OpensTheFirstDeviceWithout401) {
    music.AppActive = 1;
    StartUp();
    EXPECT_EQ(music.Sequencer.DeviceId, GetParam().expectedId);
    // Comparing the whole list also shows that a skipped device was not opened first and that
    // starting opens just one.
    EXPECT_EQ(OpenedDevices(), std::vector<UINT>{GetParam().expectedOpened});
}

// A 401 anywhere in the name rules a device out, as "x401y" shows. In Skips401 index 0 drops out
// and index 1 is opened; with no candidate left the id is -1 and the mapper is opened.
INSTANTIATE_TEST_SUITE_P(
    Devices, DeviceChoiceTest,
    testing::Values(ChoiceCase{"Skips401", {"Roland MPU-401", "Synth"}, {}, 1, 1},
                    ChoiceCase{"FirstWins", {"Synth A", "Synth B"}, {}, 0, 0},
                    ChoiceCase{"NoneGivesMapper", {}, {}, -1, MIDI_MAPPER},
                    ChoiceCase{"All401GiveMapper", {"401", "x401y"}, {}, -1, MIDI_MAPPER},
                    ChoiceCase{"FailedQuerySkipped", {"Synth A", "Synth B"}, {0}, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// No device, no timer, for the whole session; the next activation tries a device again.
TEST_F(ControllerTest, RefusedDeviceLeavesMinus2AndNoTimerRunning) {
    rig.midi.refuseOpen = true;
    music.AppActive = 1;
    StartUp();
    // -2 keeps a refused open apart from -1, which stands for the mapper.
    EXPECT_EQ(music.Sequencer.DeviceId, -2);
    EXPECT_EQ(music.Sequencer.Output, nullptr);
    EXPECT_EQ(rig.timer.TimersSet(), 0);
    music.OnActivateApp(FALSE);
    rig.midi.refuseOpen = false;
    music.OnActivateApp(TRUE);
    EXPECT_EQ(rig.timer.ActiveTimers(), 1u);
}

TEST_F(ControllerTest, ActivationBeforeStartUpOnlyRecordsIt) {
    music.OnActivateApp(TRUE);
    EXPECT_EQ(music.AppActive, 1);
    EXPECT_TRUE(rig.midi.Records().empty());
    EXPECT_EQ(rig.timer.ActiveTimers(), 0u);
    // No further activation follows: the start has to pick up the recorded AppActive and play by
    // itself.
    StartUp();
    EXPECT_EQ(rig.midi.OpenPorts(), 1);
    rig.timer.Step(1);
    EXPECT_EQ(rig.TicksOf(NoteOn(0x3C, 0x64)), std::vector<std::uint64_t>{1});
}

TEST_F(ControllerTest, InactiveAtStartUpOpensTheDeviceButPlaysOnActivation) {
    StartUp();
    EXPECT_EQ(rig.midi.OpenPorts(), 1);
    EXPECT_EQ(rig.timer.ActiveTimers(), 0u);
    // These ticks pass in silence, so the note's tick tells when the song began: 3 idle ticks plus
    // the first one after activation give 4.
    rig.timer.Step(3);
    music.OnActivateApp(TRUE);
    EXPECT_EQ(OpenedDevices().size(), 1u) << "the open device is kept";
    rig.timer.Step(1);
    EXPECT_EQ(rig.TicksOf(NoteOn(0x3C, 0x64)), std::vector<std::uint64_t>{4});
}

TEST_F(ControllerTest, DeactivationClosesAndReactivationStartsFromTheBeginning) {
    music.AppActive = 1;
    StartUp();
    rig.timer.Step(20);
    music.OnActivateApp(FALSE);
    EXPECT_EQ(rig.midi.OpenPorts(), 0);
    EXPECT_EQ(rig.timer.ActiveTimers(), 0u);
    EXPECT_EQ(music.Sequencer.Song.tracks, nullptr);
    rig.timer.Step(20);
    // Still the single note from before: the 20 ticks spent inactive added none.
    EXPECT_EQ(rig.TicksOf(NoteOn(0x3C, 0x64)), std::vector<std::uint64_t>{1});
    music.OnActivateApp(TRUE);
    EXPECT_EQ(OpenedDevices().size(), 2u) << "a fresh device";
    rig.timer.Step(1);
    // 20 ticks active and 20 inactive make 40, so a song begun afresh sounds on 41. One resumed
    // where it stopped would already be past its only note.
    EXPECT_EQ(rig.TicksOf(NoteOn(0x3C, 0x64)), (std::vector<std::uint64_t>{1, 41}));
}

TEST_F(ControllerTest, QuitThenDeactivationDoesNothingMore) {
    music.AppActive = 1;
    StartUp();
    music.CloseMusic();
    const std::size_t records = rig.midi.Records().size();
    music.OnActivateApp(FALSE);
    // A second reset or close of the device would add a record here.
    EXPECT_EQ(rig.midi.Records().size(), records);
    EXPECT_EQ(rig.timer.ActiveTimers(), 0u);
}

TEST_F(ControllerTest, ReactivationLooksInTheNewCurrentFolder) {
    music.AppActive = 1;
    StartUp();
    music.OnActivateApp(FALSE);
    const std::string other = platform::headless::ProgramHarness::MakeTempDir();  // without the song
    ASSERT_EQ(chdir(other.c_str()), 0);
    music.OnActivateApp(TRUE);
    // The path is rebuilt from the current folder on activation, joined with a backslash, and it
    // is stored even though no such file exists.
    EXPECT_EQ(std::string(music.Songs[0].Path), other + "\\zirko20.mid");
    EXPECT_EQ(rig.timer.ActiveTimers(), 0u) << "no song there";
}

}  // namespace
