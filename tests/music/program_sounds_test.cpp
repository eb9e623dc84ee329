// The program's own 38 sounds, as the build embeds them, against the effect channel's checks.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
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
    // SDL reads this variable when audio is opened, so it has to be set before CreateSdlAudio. The
    // dummy driver needs no sound hardware, while the decoding is real.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<platform::AudioOut> audio = CreateSdlAudio();
    ASSERT_NE(audio, nullptr);
    for (int number = 1; number <= kSoundCount; ++number) {
        HRSRC resource = FindResourceA(nullptr, MAKEINTRESOURCEA(number), "WAVE");
        ASSERT_NE(resource, nullptr) << "sound " << number;
        const auto* data = static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, resource)));
        audio->PlayWave(data, SizeofResource(nullptr, resource), false);
        // A sound that cannot be decoded stops the channel, so the previous number's sound cannot
        // be what is playing here.
        EXPECT_EQ(Mix_Playing(0), 1) << "sound " << number;
    }
}

}  // namespace
