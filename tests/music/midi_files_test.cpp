// Songs nobody here wrote, and the program's own: each loads and plays through two restarts, and
// every message it sends is a whole channel message.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "music/midi_loader.h"
#include "music/midi_sequencer.h"
#include "tests/music/midi_test_rig.h"

namespace {

std::vector<std::string> SongFiles() {
    std::vector<std::string> files = {PINTALOO_SONG};
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(PINTALOO_MIDI_TESTDATA, ec)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".mid" || ext == ".midi") files.push_back(entry.path().string());
    }
    return files;
}

TEST(MidiFilesTest, LoadAndPlayWithoutFault) {
    const auto files = SongFiles();
    // The shared folder of others' songs sits beside the checkout; a clone elsewhere plays only ours.
    if (std::filesystem::is_directory(PINTALOO_MIDI_TESTDATA))
        EXPECT_GE(files.size(), 6u) << "the test files are missing from " << PINTALOO_MIDI_TESTDATA;
    else
        std::printf("no folder %s: only the program's own song is played\n", PINTALOO_MIDI_TESTDATA);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        MidiSong song{};
        const char* problem = LoadMidiFile(file.c_str(), &song);
        ASSERT_EQ(problem, nullptr) << problem;
        std::int32_t longest = 0;
        for (int i = 0; i < song.trackCount; ++i) longest = std::max(longest, song.tracks[i].tickLength);
        const double msPerTick = 500000.0 / 1000.0 / song.division;  // at the default tempo
        FreeMidiSong(&song);

        MidiTestRig rig;
        int restarts = 0;
        rig.timer.onSetDuringTick = [&] { ++restarts; };
        MidiSequencer seq;
        seq.Output = seq.OpenMidiOut(0);
        seq.StartSong(file.c_str());
        // Long enough for two passes at any tempo the files use (none is slower than a third of
        // the default).
        const int ticks = static_cast<int>(longest * msPerTick * 3 * 2) + 10;
        int messages = 0;
        rig.midi.onRecord = [&](const platform::headless::MidiRecord& r) {
            using Kind = platform::headless::MidiRecord::Kind;
            if (r.kind != Kind::Message) return;
            ++messages;
            const DWORD status = r.message & 0xFF;
            EXPECT_TRUE(status >= 0x80 && status < 0xF0 && (r.message & 0xFF808000u) == 0) << std::hex << r.message;
        };
        int passesLeft = 2;
        for (int t = 0; t < ticks && restarts < passesLeft; ++t) rig.timer.Step();
        EXPECT_EQ(restarts, passesLeft);
        EXPECT_GT(messages, 20);
        rig.midi.onRecord = nullptr;
        seq.CloseMidiOut();
    }
}

}  // namespace
