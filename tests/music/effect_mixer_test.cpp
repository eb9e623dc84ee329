// The effects mixed by the program itself (Windows' waveOut channel): every way a sound ends —
// stopped, replaced, played out — ends without a step, and the mixer says when nothing sounds.
#include "platform/sound/effect_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "tests/music/wave_bytes.h"

namespace {

using platform::core::EffectMixer;

// A sine tone of `frames` 16-bit mono frames at 22050 Hz, loud (about 25,000) from its first
// frames on, so that a stop mid-wave lands on a large sample.
std::vector<std::uint8_t> Tone(double hz, std::uint32_t frames, bool eightBits = false) {
    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    const std::uint32_t bytes = frames * (eightBits ? 1 : 2);
    // The RIFF size leaves out the first eight bytes, so it is the other 36 header bytes plus the
    // samples: 500 frames of 16 bits give 1036.
    Put32(out, 36 + bytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, 22050);
    // Byte rate and frame size must agree with the sample width: 44100 and 2 for 16 bits, 22050
    // and 1 for 8 bits.
    Put32(out, 22050 * (eightBits ? 1 : 2));
    Put16(out, eightBits ? 1 : 2);
    Put16(out, eightBits ? 8 : 16);
    PutTag(out, "data");
    Put32(out, bytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double v = std::sin(2 * 3.14159265358979 * hz * i / 22050.0);
        // WAVE keeps 8-bit samples unsigned with silence at 128, so this tone runs from 28 to 228;
        // 16-bit samples are signed around 0.
        if (eightBits) out.push_back(static_cast<std::uint8_t>(128 + std::lrint(100 * v)));
        else Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lrint(25000 * v))));
    }
    return out;
}

std::vector<std::int16_t> MixFor(EffectMixer& mixer, int frames) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames));
    mixer.Mix(out.data(), frames);
    return out;
}

// The subtraction is done in int, so even a swing across the whole 16-bit range does not overflow.
// Fewer than two samples give 0.
int LargestStep(const std::vector<std::int16_t>& s) {
    int step = 0;
    for (std::size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
    return step;
}

TEST(EffectMixerTest, EverySoundEndsWithoutAStep) {
    // Each tone holds a whole number of cycles (2205 frames at 440 Hz are 44), so looping it adds
    // no step of its own at the wrap.
    const std::vector<std::uint8_t> loop = Tone(440, 2205), click = Tone(330, 2205), low = Tone(220, 22050, true);
    struct Case {
        const char* what;
        const std::vector<std::uint8_t>* first;
        const std::vector<std::uint8_t>* next;  // null: stopped instead of replaced
        int framesBefore;
    };
    const Case cases[] = {
        {"a loop stopped mid-wave", &loop, nullptr, 1234},
        {"a loop replaced by a click", &loop, &click, 1234},
        {"an 8-bit sound stopped", &low, nullptr, 777},
        {"a click replaced by itself", &click, &click, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EffectMixer mixer;
        ASSERT_TRUE(mixer.Play(c.first->data(), c.first->size(), true));
        std::vector<std::int16_t> out = MixFor(mixer, c.framesBefore);
        const int soundStep = LargestStep(out);
        int peak = 0;
        for (std::int16_t s : out) peak = std::max(peak, std::abs(int(s)));
        // Without a loud sound before the stop, the step check below would pass on near silence.
        ASSERT_GT(peak, 10000);
        if (c.next) mixer.Play(c.next->data(), c.next->size(), false);
        else mixer.Stop();
        const std::vector<std::int16_t> after = MixFor(mixer, 3000);
        // Joining both parts brings the seam itself, last sample before against first after, into
        // the measurement.
        out.insert(out.end(), after.begin(), after.end());
        // The limit scales with the sound's own slope: a natural step of 3000 allows 4700, while a
        // cut from a peak near 25000 straight to 0 far exceeds it.
        EXPECT_LE(LargestStep(out), soundStep * 3 / 2 + 200) << "a step where the sound ended";
        if (!c.next) {
            EXPECT_EQ(after.back(), 0);
            EXPECT_FALSE(mixer.Sounding()) << "the stopped sound still counts as sounding";
        }
    }
}

TEST(EffectMixerTest, APlayedOutSoundEndsAndAnInvalidOneStopsWhatPlays) {
    const std::vector<std::uint8_t> tone = Tone(440, 500);
    EffectMixer mixer;
    ASSERT_TRUE(mixer.Play(tone.data(), tone.size(), false));
    std::vector<std::int16_t> out(600);
    // The 500-frame tone runs out inside this one call, so Mix already returns false and frame 550
    // lies past the end.
    EXPECT_FALSE(mixer.Mix(out.data(), 600)) << "nothing after the sound's end";
    EXPECT_EQ(out[550], 0);
    std::vector<std::uint8_t> garbage(100, 0x5A);
    ASSERT_TRUE(mixer.Play(tone.data(), tone.size(), true));
    EXPECT_FALSE(mixer.Play(garbage.data(), garbage.size(), false));
    // The loop would never end by itself, so silence after these frames shows that the refused
    // Play stopped it.
    MixFor(mixer, 1000);
    EXPECT_FALSE(mixer.Sounding()) << "the loop faded out when the undecodable sound replaced it";
}

}  // namespace
