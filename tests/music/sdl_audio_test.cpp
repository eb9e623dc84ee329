#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <vector>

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
        finishedCount = 0;
        Mix_ChannelFinished(CountFinished);
    }
    void TearDown() override {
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

TEST_F(SdlAudioTest, OpensTheSharedFormat) {
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    EXPECT_EQ(rate, 44100);
    EXPECT_EQ(format, AUDIO_S16SYS);
    EXPECT_EQ(channels, 2);
}

TEST_F(SdlAudioTest, NewSoundReplacesALoopAndTheLoopDoesNotResume) {
    const std::vector<std::uint8_t> loop = ShortWave(1102);
    const std::vector<std::uint8_t> click = ShortWave(441);  // 20 ms
    Play(loop, true);
    ASSERT_EQ(Mix_Playing(0), 1);
    Mix_Chunk* loopChunk = Mix_GetChunk(0);

    Play(click, false);
    EXPECT_EQ(finishedCount, 1);
    EXPECT_NE(Mix_GetChunk(0), loopChunk);
    EXPECT_TRUE(WaitFor([] { return Mix_Playing(0) == 0; }));
    SDL_Delay(100);
    EXPECT_EQ(Mix_Playing(0), 0);
}

TEST_F(SdlAudioTest, LoopRepeatsUntilStopped) {
    const std::vector<std::uint8_t> loop = ShortWave(441);
    Play(loop, true);
    SDL_Delay(300);
    EXPECT_EQ(Mix_Playing(0), 1);
    EXPECT_EQ(finishedCount, 0);
    audio->StopWave();
    EXPECT_EQ(Mix_Playing(0), 0);
}

TEST_F(SdlAudioTest, SameSoundAgainRestartsItFromTheSameDecodedChunk) {
    const std::vector<std::uint8_t> click = ShortWave(22050);
    Play(click, false);
    Mix_Chunk* first = Mix_GetChunk(0);
    Play(click, false);
    Play(click, false);
    EXPECT_EQ(Mix_GetChunk(0), first);
    EXPECT_EQ(finishedCount, 2);
    EXPECT_EQ(Mix_Playing(0), 1);
}

TEST_F(SdlAudioTest, UndecodableSoundStopsWhatPlays) {
    const std::vector<std::uint8_t> loop = ShortWave(441);
    std::vector<std::uint8_t> garbage(200, 0x5A);
    Play(loop, true);
    audio->PlayWave(garbage.data(), garbage.size(), false);
    EXPECT_EQ(Mix_Playing(0), 0);
    // The failure is remembered; the second attempt stops the channel all the same.
    Play(loop, true);
    audio->PlayWave(garbage.data(), garbage.size(), true);
    EXPECT_EQ(Mix_Playing(0), 0);
}

}  // namespace
