// The program's own 38 sounds, as the build embeds them, against the effect channel's checks.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <memory>

#include "music/sound_effects.h"
#include "platform/resources/resource_store.h"
#include "platform/resource_table.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_audio.h"
#include "tests/music/fake_host.h"

namespace {

constexpr int kSoundCount = 38;

class ProgramSoundsTest : public testing::Test {
protected:
    // The resource table is global, so it is set before each test and emptied after it, and later
    // tests do not find these sounds.
    void SetUp() override { platform::core::SetResourceTable(pintaloo_resources, pintaloo_resource_count); }
    void TearDown() override { platform::core::SetResourceTable(nullptr, 0); }
};

TEST_F(ProgramSoundsTest, EverySoundIsAcceptedWithItsWholeStoredSize) {
    FakeHost host;
    LoadSoundEffects(nullptr);
    for (int number = 1; number <= kSoundCount; ++number) {
        HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(number), "WAVE");
        ASSERT_NE(resource, nullptr) << "sound " << number;
        host.audio.ClearRecords();
        PlaySoundEffect(number);
        const auto records = host.audio.Records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_FALSE(records[0].stop) << "sound " << number;
        // The size the channel receives must be the whole resource. A sound whose header declares
        // fewer bytes than are stored would still play but fail here.
        EXPECT_EQ(records[0].size, SizeofResource(nullptr, resource)) << "sound " << number;
    }
}

TEST_F(ProgramSoundsTest, EverySoundDecodesOnTheDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<platform::AudioOut> audio = CreateSdlAudio();
    ASSERT_NE(audio, nullptr);
    for (int number = 1; number <= kSoundCount; ++number) {
        HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(number), "WAVE");
        ASSERT_NE(resource, nullptr) << "sound " << number;
        const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, resource)));
        SDL_Delay(50);  // the sound before has faded out and stopped
        audio->PlayWave(data, SizeofResource(nullptr, resource), false);
        EXPECT_EQ(Mix_Playing(-1), 1) << "sound " << number;
    }
}

std::vector<std::int16_t> ReadSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// What the device played (SDL's disk driver, no music): a long fill's loop stopped, a wipe's loop
// stopped, a click replaced by the next sound. A sound cut mid-wave ends on a step of thousands
// where its own largest step is under a thousand: every end fades instead.
TEST_F(ProgramSoundsTest, EffectsEndWithoutAStep) {
    char dir[] = "/tmp/pintaloo-fade-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string capture = std::string(dir) + "/out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    std::unique_ptr<platform::AudioOut> audio = CreateSdlAudio();
    ASSERT_NE(audio, nullptr);
    auto play = [&](int number, bool loop) {
        HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(number), "WAVE");
        ASSERT_NE(resource, nullptr);
        audio->PlayWave(static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, resource))),
                        SizeofResource(nullptr, resource), loop);
    };
    SDL_Delay(100);
    play(35, true);  // the long fill's loop
    SDL_Delay(627);
    audio->StopWave();
    SDL_Delay(150);
    play(36, true);  // the wipe's loop
    SDL_Delay(411);
    audio->StopWave();
    SDL_Delay(150);
    play(38, false);  // a click, replaced in its middle by a fill's sound, which is stopped in turn
    SDL_Delay(43);
    play(3, false);
    SDL_Delay(211);
    audio->StopWave();
    SDL_Delay(200);
    audio.reset();
    unsetenv("SDL_DISKAUDIOFILE");
    const std::vector<std::int16_t> out = ReadSamples(capture);
    ASSERT_GT(out.size(), 44100u * 2) << "the device wrote " << out.size() << " samples";
    int peak = 0, largestStep = 0, ends = 0;
    for (std::size_t i = 2; i < out.size(); ++i) {
        peak = std::max(peak, std::abs(int(out[i])));
        largestStep = std::max(largestStep, std::abs(int(out[i]) - int(out[i - 2])));
    }
    ASSERT_GT(peak, 3000) << "nothing was heard";
    // Each end of sound: the last sample before 100 frames of silence.
    for (std::size_t i = 2; i + 200 < out.size(); i += 2) {
        if (out[i - 2] == 0 || out[i] != 0) continue;
        if (!std::all_of(out.begin() + long(i), out.begin() + long(i) + 200, [](std::int16_t v) { return v == 0; })) continue;
        ++ends;
        EXPECT_LE(std::abs(int(out[i - 2])), peak / 10) << "the sound ending at frame " << i / 2 << " stops on a step";
    }
    EXPECT_GE(ends, 3);
    EXPECT_LE(largestStep, peak / 2) << "a sound is cut somewhere mid-wave";
    std::remove(capture.c_str());
    rmdir(dir);
}

}  // namespace
