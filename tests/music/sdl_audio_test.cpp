#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi.h"
#include "platform/midi/posix/builtin_synth.h"
#include "tests/music/wave_bytes.h"

namespace {

std::atomic<int> finishedCount{0};
void CountFinished(int) { ++finishedCount; }

// Waits in real time for the dummy device to mix; false when the condition never came.
template <typename Condition>
bool WaitFor(Condition condition, int timeoutMs = 2000) {
    for (int waited = 0; waited < timeoutMs; waited += 5) {
        if (condition()) {
            return true;
        }
        SDL_Delay(5);
    }
    return condition();
}

std::vector<std::uint8_t> ShortWave(std::uint32_t frames) {
    WaveLayout layout;
    layout.frames = frames;
    return MakeWave(layout);
}

class SdlAudioTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = CreateSdlAudio();
        ASSERT_NE(audio, nullptr);
        // As in the program: the devices are listed first, then the host announces its output.
        midiOutGetNumDevs();
        platform::core::AnnounceAudioOutput(audio.get());
        finishedCount = 0;
        Mix_ChannelFinished(CountFinished);
    }
    void TearDown() override {
        platform::core::AnnounceAudioOutput(nullptr);
        if (audio) {
            Mix_ChannelFinished(nullptr);
        }
    }

    void Play(const std::vector<std::uint8_t>& wave, bool loop) {
        audio->PlayWave(wave.data(), wave.size(), loop);
    }

    std::unique_ptr<platform::AudioOut> audio;
};

TEST(SdlAudioOpenTest, RefusedDeviceGivesNoAudio) {
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    EXPECT_EQ(CreateSdlAudio(), nullptr);
    // The refusal leaves nothing open behind it, so a later attempt starts clean.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// The latency asked of a sound server is set only while the device opens: the programs started
// later must not inherit it, and a user's own setting is neither replaced nor removed.
TEST(SdlAudioOpenTest, ServerLatencyLeavesTheEnvironmentAsItWas) {
    struct Case {
        const char* driver;
        const char* users;  // PULSE_LATENCY_MSEC before, or null
    };
    for (const Case& c : {Case{"dummy", nullptr}, Case{"dummy", "80"}, Case{"no_such_driver", nullptr},
                          Case{"no_such_driver", "80"}}) {
        SCOPED_TRACE(std::string(c.driver) + (c.users ? " with the user's 80" : ""));
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        if (c.users) setenv("PULSE_LATENCY_MSEC", c.users, 1);
        else unsetenv("PULSE_LATENCY_MSEC");
        std::unique_ptr<platform::AudioOut> audio = CreateSdlAudio();
        EXPECT_EQ(audio != nullptr, std::string(c.driver) == "dummy");
        const char* after = std::getenv("PULSE_LATENCY_MSEC");
        if (c.users) EXPECT_STREQ(after, c.users);
        else EXPECT_EQ(after, nullptr);
    }
    unsetenv("PULSE_LATENCY_MSEC");
}

TEST_F(SdlAudioTest, OpensTheSharedFormat) {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(format, AUDIO_S16SYS);
    EXPECT_EQ(channels, 2);
}

// A replaced or stopped sound fades out on its own channel, which stops a little later.
TEST_F(SdlAudioTest, NewSoundReplacesALoopAndTheLoopDoesNotResume) {
    const std::vector<std::uint8_t> loop = ShortWave(1102);
    const std::vector<std::uint8_t> click = ShortWave(441);  // 20 ms
    Play(loop, true);
    ASSERT_EQ(Mix_Playing(-1), 1);
    Play(click, false);
    EXPECT_TRUE(WaitFor([] { return finishedCount.load() == 2; }, 500)) << "the loop faded out and the click played out";
    SDL_Delay(100);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioTest, LoopRepeatsUntilStopped) {
    const std::vector<std::uint8_t> loop = ShortWave(441);
    Play(loop, true);
    SDL_Delay(300);
    EXPECT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(finishedCount, 0);
    audio->StopWave();
    EXPECT_TRUE(WaitFor([] { return Mix_Playing(-1) == 0; }, 200));
}

TEST_F(SdlAudioTest, SameSoundAgainRestartsItFromTheSameDecodedChunk) {
    const std::vector<std::uint8_t> click = ShortWave(22050);
    Play(click, false);
    std::vector<Mix_Chunk*> chunks;
    for (int i = 0; i < 3; ++i) {
        Play(click, false);
        for (int channel = 0; channel < MIX_CHANNELS; ++channel)
            if (Mix_Playing(channel)) chunks.push_back(Mix_GetChunk(channel));
    }
    ASSERT_FALSE(chunks.empty());
    EXPECT_TRUE(std::all_of(chunks.begin(), chunks.end(), [&](Mix_Chunk* c) { return c == chunks[0]; }));
    EXPECT_TRUE(WaitFor([] { return finishedCount.load() == 3 && Mix_Playing(-1) == 1; }, 500));
}

TEST_F(SdlAudioTest, UndecodableSoundStopsWhatPlays) {
    const std::vector<std::uint8_t> loop = ShortWave(441);
    std::vector<std::uint8_t> garbage(200, 0x5A);
    Play(loop, true);
    audio->PlayWave(garbage.data(), garbage.size(), false);
    EXPECT_TRUE(WaitFor([] { return Mix_Playing(-1) == 0; }, 200));
    // The failure is remembered; the second attempt stops the sound all the same.
    Play(loop, true);
    audio->PlayWave(garbage.data(), garbage.size(), true);
    EXPECT_TRUE(WaitFor([] { return Mix_Playing(-1) == 0; }, 200));
}

// The audio thread's voluntary context switches (it sleeps between buffers); -1 when not found.
long AudioThreadSwitches() {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return -1;
    long switches = -1;
    while (dirent* entry = readdir(tasks)) {
        const std::string dir = std::string("/proc/self/task/") + entry->d_name;
        std::ifstream comm(dir + "/comm");
        std::string name;
        if (!std::getline(comm, name) || name.rfind("SDLAudio", 0) != 0) continue;
        std::ifstream status(dir + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0) switches = std::stol(line.substr(24));
    }
    closedir(tasks);
    return switches;
}

// After a few seconds of silence the audio thread stops waking for every buffer; the next effect
// wakes it and plays in full, and closing the output does not wait for ever on the sleeping thread.
TEST_F(SdlAudioTest, SilenceStopsTheAudioThreadAndTheNextSoundWakesIt) {
    SDL_Delay(5000);  // the synthesizer's reverb tail, then the silence
    const long before = AudioThreadSwitches();
    ASSERT_GE(before, 0) << "no SDL audio thread";
    SDL_Delay(300);
    EXPECT_LE(AudioThreadSwitches() - before, 2) << "the thread still wakes for every buffer (about 26 in 300 ms)";
    const std::vector<std::uint8_t> click = ShortWave(441);
    Play(click, false);
    EXPECT_TRUE(WaitFor([] { return finishedCount.load() == 1; }, 500)) << "the sound after the silence played out";
    EXPECT_GT(AudioThreadSwitches() - before, 2);
    SDL_Delay(5000);
    audio->StopWave();  // takes the device lock while the thread sleeps
    if (!platform::midi::BuiltInSynth::FindSoundFont().empty()) {
        SDL_Delay(2500);
        // A music message wakes it too, from whichever thread sends it.
        HMIDIOUT out = nullptr;
        ASSERT_EQ(midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
        const long asleep = AudioThreadSwitches();
        SDL_Delay(200);
        EXPECT_LE(AudioThreadSwitches() - asleep, 2);
        std::thread([out] { midiOutShortMsg(out, 0x7F3C90); }).join();
        SDL_Delay(200);
        EXPECT_GT(AudioThreadSwitches() - asleep, 5) << "the note woke the audio thread";
        midiOutClose(out);
    }
    audio.reset();
}

}  // namespace
