// The parent's volumes at the platform line: waveOutSetVolume scales the effects PlaySoundA plays,
// midiOutSetVolume scales each channel's volume controller on its way to the device.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/null/recording_midi.h"
#include "platform/midi.h"
#include "platform/sound.h"
#include "tests/music/fake_host.h"
#include "tests/music/wave_bytes.h"

namespace {

constexpr DWORD kFull = 0xFFFFFFFF;
constexpr DWORD kQuarter = 0x3FFF3FFF;

// Puts the volumes back, whatever a test leaves them at.
struct Volumes : ::testing::Test {
    ~Volumes() override {
        waveOutSetVolume(nullptr, kFull);
        midiOutSetVolume(nullptr, kFull);
    }
};

std::vector<std::uint8_t> PlayedBytes(const FakeHost& host) {
    const auto records = host.audio.Records();
    if (records.empty()) return {};
    return {records.back().data, records.back().data + records.back().size};
}

TEST_F(Volumes, EffectsPlayAsRecordedAtFullVolume) {
    FakeHost host;
    const std::vector<std::uint8_t> wave = MakeWave();
    ASSERT_TRUE(PlaySoundA(reinterpret_cast<LPCSTR>(wave.data()), nullptr, SND_ASYNC | SND_MEMORY));
    EXPECT_EQ(host.audio.Records().back().data, wave.data());
}

TEST_F(Volumes, EffectsAreScaledLeavingTheFileAsItWas) {
    struct Case {
        std::uint16_t bits;
        DWORD volume;
        int sampleAt;     // byte of a loud sample in the data
        int recorded;     // its value as recorded (8 bits: around 128)
        int expected;
    };
    // MakeWave's square wave: 16-bit samples of +-0x4000, 8-bit ones of 128 +- 96.
    const Case cases[] = {
        {16, kQuarter, 1, 0x40, 0x10},
        {16, 0, 1, 0x40, 0x00},
        {16, 0x7FFF7FFF, 1, 0x40, 0x20},
        {16, 0x0000FFFF, 1, 0x40, 0x40},  // the louder channel decides
        {8, 0x7FFF7FFF, 0, 0xE0, 128 + 47},
        {8, 0, 0, 0xE0, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits at volume " << std::hex << c.volume);
        FakeHost host;
        WaveLayout layout;
        layout.bits = c.bits;
        const std::vector<std::uint8_t> wave = MakeWave(layout);
        const std::vector<std::uint8_t> original = wave;
        ASSERT_EQ(waveOutSetVolume(nullptr, c.volume), MMSYSERR_NOERROR);
        ASSERT_TRUE(PlaySoundA(reinterpret_cast<LPCSTR>(wave.data()), nullptr, SND_ASYNC | SND_MEMORY));
        const std::vector<std::uint8_t> played = PlayedBytes(host);
        ASSERT_EQ(played.size(), wave.size());
        const std::size_t data = wave.size() - layout.frames * c.bits / 8;
        EXPECT_EQ(std::memcmp(played.data(), wave.data(), data), 0) << "the headers stay";
        EXPECT_EQ(wave[data + c.sampleAt], c.recorded);
        EXPECT_NEAR(played[data + c.sampleAt], c.expected, 1);
        EXPECT_EQ(wave, original);
    }
}

TEST_F(Volumes, EffectsVolumeIsKeptAndOnlyForTheEffectsOutput) {
    DWORD volume = 0;
    EXPECT_EQ(waveOutSetVolume(nullptr, kQuarter), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutGetVolume(nullptr, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, kQuarter);
    EXPECT_NE(waveOutSetVolume(reinterpret_cast<HWAVEOUT>(1), 0), MMSYSERR_NOERROR);
    EXPECT_NE(waveOutGetVolume(nullptr, nullptr), MMSYSERR_NOERROR);
}

constexpr DWORD Volume(int channel, int value) {
    return static_cast<DWORD>(0xB0 | channel) | 7u << 8 | static_cast<DWORD>(value) << 16;
}

TEST_F(Volumes, MusicAtFullVolumeSendsTheSongUnchanged) {
    platform::headless::RecordingMidi midi;
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    midiOutShortMsg(out, Volume(3, 90));
    midiOutReset(out);
    midiOutClose(out);
    EXPECT_EQ(midi.Messages(), std::vector<DWORD>{Volume(3, 90)});
}

TEST_F(Volumes, MusicVolumeScalesEveryChannelsController) {
    platform::headless::RecordingMidi midi;
    // A quarter of the amplitude: the controller at half its value (it acts about as its square).
    ASSERT_EQ(midiOutSetVolume(nullptr, kQuarter), MMSYSERR_NOERROR);
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    std::vector<DWORD> opening = midi.Messages();
    ASSERT_EQ(opening.size(), 16u) << "every channel starts at the scaled default";
    EXPECT_EQ(opening[0], Volume(0, 50));
    EXPECT_EQ(opening[15], Volume(15, 50));

    const std::size_t before = midi.Messages().size();
    midiOutShortMsg(out, Volume(2, 120));
    midiOutShortMsg(out, 0x403C92);  // a note is not touched
    auto sent = midi.Messages();
    ASSERT_EQ(sent.size(), before + 2);
    EXPECT_EQ(sent[before], Volume(2, 60));
    EXPECT_EQ(sent[before + 1], 0x403C92u);

    // Back to full: the device gets the song's own values again.
    ASSERT_EQ(midiOutSetVolume(out, kFull), MMSYSERR_NOERROR);
    sent = midi.Messages();
    EXPECT_EQ(sent[before + 2 + 2], Volume(2, 120));
    EXPECT_EQ(sent[before + 2 + 0], Volume(0, 100));
    // Silent stays silent, even for a song that turns a channel up.
    ASSERT_EQ(midiOutSetVolume(out, 0), MMSYSERR_NOERROR);
    midiOutShortMsg(out, Volume(5, 127));
    EXPECT_EQ(midi.Messages().back(), Volume(5, 0));
    DWORD volume = 1;
    EXPECT_EQ(midiOutGetVolume(out, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0u);
    midiOutClose(out);
    EXPECT_EQ(midiOutSetVolume(out, 0), MMSYSERR_INVALHANDLE);
}

TEST_F(Volumes, MusicVolumeSurvivesAReset) {
    platform::headless::RecordingMidi midi;
    midiOutSetVolume(nullptr, kQuarter);
    HMIDIOUT out = nullptr;
    ASSERT_EQ(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    midiOutShortMsg(out, Volume(1, 20));
    const std::size_t before = midi.Messages().size();
    midiOutReset(out);
    const auto sent = midi.Messages();
    ASSERT_EQ(sent.size(), before + 16) << "the reset puts every controller back to 100, scaled";
    EXPECT_EQ(sent[before + 1], Volume(1, 50));
    midiOutClose(out);
}

}  // namespace
