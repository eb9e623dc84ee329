// The program's own song at its loop point, rendered as the program plays it (the sequencer on a
// 1 ms timer into the built-in synthesizer, in virtual time): the player's restart brings the first
// bar back on the beat of the score, and the music falls no quieter there, nor for longer, than
// between the beats inside the song.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "music/midi_sequencer.h"
#include "platform/midi/linux/system_midi.h"
#include "platform/midi/posix/builtin_synth.h"
#include "platform/null/quiet_host.h"
#include "platform/null/virtual_timer.h"

namespace {

constexpr int kRate = 44100;

struct LoopRender {
    std::vector<std::int16_t> stereo;
    std::vector<std::int64_t> onsets;  // frames
    std::uint64_t restartTick = 0;
    double scoreMs = 0;  // the song's length in whole bars, as written
};

LoopRender RenderPastTheLoop(platform::midi::BuiltInSynth& synth, platform::headless::VirtualTimer& timer) {
    LoopRender r;
    synth.RecordOnsets(&r.onsets);
    timer.onSetDuringTick = [&] {
        if (!r.restartTick) r.restartTick = timer.Ticks();
    };
    MidiSequencer sequencer;
    sequencer.Output = sequencer.OpenMidiOut(0);
    sequencer.StartSong(PINTALOO_SONG);
    std::vector<std::int16_t> block;
    for (long ms = 0; !r.restartTick || long(timer.Ticks()) < long(r.restartTick) + 1500; ++ms) {
        timer.Step();
        if (ms == 0) {
            // The tempo is set on the first tick; the song lasts whole bars of four quarters.
            std::int32_t longest = 0;
            for (int i = 0; i < sequencer.Song.trackCount; ++i) longest = std::max(longest, sequencer.Song.tracks[i].tickLength);
            const int bar = 4 * sequencer.Song.division;
            r.scoreMs = double((longest + bar - 1) / bar * bar) * sequencer.Song.tempo / sequencer.Song.division / 1000.0;
        }
        const long from = ms * kRate / 1000, to = (ms + 1) * kRate / 1000;
        block.assign(std::size_t(to - from) * 2, 0);
        synth.MixInto(block.data(), int(to - from));
        r.stereo.insert(r.stereo.end(), block.begin(), block.end());
        if (ms > 200'000) break;
    }
    sequencer.CloseMidiOut();
    return r;
}

// The longest run, in ms, of 5 ms windows whose peak stays under `floor`, between two frames.
double LongestQuiet(const LoopRender& r, std::int64_t from, std::int64_t to, int floor) {
    constexpr int kWindow = kRate / 200;
    int run = 0, longest = 0;
    for (std::int64_t w = from; w + kWindow <= to; w += kWindow) {
        int peak = 0;
        for (std::int64_t i = w; i < w + kWindow; ++i)
            peak = std::max({peak, std::abs(int(r.stereo[2 * i])), std::abs(int(r.stereo[2 * i + 1]))});
        run = peak < floor ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest * 5.0;
}

TEST(SongLoopTest, TheFirstBarComesBackOnTheBeatWithoutAHole) {
    if (platform::midi::BuiltInSynth::FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont";
    platform::headless::QuietHost host;
    platform::SetHost(&host);
    platform::headless::VirtualTimer timer;
    platform::midi::SynthOptions options;
    options.latencyUs = 0;
    options.clockUs = [&] { return static_cast<std::int64_t>(timer.Ticks()) * 1000; };
    platform::midi::BuiltInSynth synth(options);
    ASSERT_TRUE(synth.Load());
    platform::midi::TheSystemBackend().UseSynth(&synth);
    const LoopRender r = RenderPastTheLoop(synth, timer);
    platform::midi::TheSystemBackend().UseSynth(nullptr);
    platform::SetHost(nullptr);

    ASSERT_NE(r.restartTick, 0u) << "the song never ended";
    ASSERT_FALSE(r.onsets.empty());
    const std::int64_t restartFrame = std::int64_t(r.restartTick) * kRate / 1000;
    const auto again = std::find_if(r.onsets.begin(), r.onsets.end(), [&](std::int64_t f) { return f >= restartFrame; });
    ASSERT_NE(again, r.onsets.end()) << "nothing played after the restart";
    const double loopMs = double(*again - r.onsets.front()) * 1000.0 / kRate;
    std::printf("song loop: score %.1f ms, restart on tick %llu, first bar again %.1f ms after the first\n", r.scoreMs,
                static_cast<unsigned long long>(r.restartTick), loopMs);
    EXPECT_NEAR(loopMs, r.scoreMs, 5.0) << "the first bar comes back off the beat";

    // Near silence: 40 dB under the song's peak.
    int peak = 0;
    for (std::int16_t s : r.stereo) peak = std::max(peak, std::abs(int(s)));
    const int floor = peak / 100;
    const std::int64_t first = r.onsets.front();
    const double inside = LongestQuiet(r, first + kRate / 2, restartFrame - kRate, floor);
    const double atLoop = LongestQuiet(r, restartFrame - kRate, restartFrame + kRate, floor);
    std::printf("song loop: longest near-silence %.0f ms inside the song, %.0f ms at the loop (peak %d)\n", inside,
                atLoop, peak);
    EXPECT_LE(atLoop, inside) << "the loop point falls silent longer than anywhere inside the song";
    EXPECT_LT(peak, 27852) << "the song reaches the limiter";
}

}  // namespace
