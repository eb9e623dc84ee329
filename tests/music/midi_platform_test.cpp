// The platform's MIDI services: the midiOut calls over a backend, the timer thread's cancellation
// rule, and the built-in synthesizer's rendering.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/headless/recording_midi.h"
#include "platform/midi.h"
#include "platform/midi/builtin_synth.h"
#include "platform/midi/system_midi.h"
#include "platform/midi/thread_timer.h"

namespace {

using namespace std::chrono_literals;

TEST(MidiOutTest, HandlesDevicesAndTheMapper) {
    platform::headless::RecordingMidi midi({"First", "Second"});
    midi.failingCaps = {1};
    MIDIOUTCAPSA caps{};
    EXPECT_EQ(midiOutGetNumDevs(), 2u);
    EXPECT_EQ(midiOutGetDevCapsA(0, &caps, sizeof(caps)), MMSYSERR_NOERROR);
    EXPECT_STREQ(caps.szPname, "First");
    EXPECT_NE(midiOutGetDevCapsA(1, &caps, sizeof(caps)), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutGetDevCapsA(2, &caps, sizeof(caps)), MMSYSERR_BADDEVICEID);
    HMIDIOUT out = nullptr;
    EXPECT_EQ(midiOutOpen(&out, 2, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(out, nullptr);
    ASSERT_EQ(midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutShortMsg(out, 0x403C90), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutReset(out), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(out), MMSYSERR_NOERROR);
    EXPECT_EQ(midi.Messages(), std::vector<DWORD>{0x403C90});
    EXPECT_EQ(midi.OpenPorts(), 0);
    EXPECT_EQ(midiOutShortMsg(nullptr, 0x403C90), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutReset(nullptr), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutClose(nullptr), MMSYSERR_INVALHANDLE);
    midi.refuseOpen = true;
    EXPECT_NE(midiOutOpen(&out, 0, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(out, nullptr);
}

struct SlowTick {
    std::atomic<int> calls{0};
    std::atomic<bool> inside{false};
    std::atomic<bool> killFromInside{false};
    UINT* idToKill = nullptr;
    platform::midi::ThreadTimer* timer = nullptr;
};

void SlowCallback(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* t = reinterpret_cast<SlowTick*>(user);
    t->inside = true;
    ++t->calls;
    if (t->killFromInside) {
        t->timer->KillEvent(id);
    } else {
        std::this_thread::sleep_for(30ms);
    }
    t->inside = false;
}

TEST(ThreadTimerTest, CancelWaitsForTheRunningTick) {
    platform::midi::ThreadTimer timer;
    SlowTick tick;
    UINT id = timer.SetEvent(1, SlowCallback, reinterpret_cast<DWORD_PTR>(&tick), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    while (!tick.inside) std::this_thread::sleep_for(100us);
    EXPECT_EQ(timer.KillEvent(id), TIMERR_NOERROR);
    EXPECT_FALSE(tick.inside) << "returned while the tick still ran";
    const int calls = tick.calls;
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(tick.calls, calls);
    EXPECT_EQ(timer.KillEvent(id), TIMERR_NOCANDO);
}

TEST(ThreadTimerTest, TickCancelsItsOwnTimerAndSetsANewOne) {
    platform::midi::ThreadTimer timer;
    SlowTick tick;
    tick.killFromInside = true;
    tick.timer = &timer;
    timer.SetEvent(1, SlowCallback, reinterpret_cast<DWORD_PTR>(&tick), TIME_PERIODIC);
    auto until = std::chrono::steady_clock::now() + 2s;
    while (tick.calls == 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(100us);
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(tick.calls, 1) << "cancelled from inside, without waiting for itself";
    tick.killFromInside = false;
    UINT again = timer.SetEvent(2, SlowCallback, reinterpret_cast<DWORD_PTR>(&tick), TIME_PERIODIC);
    while (tick.calls < 2 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(100us);
    EXPECT_EQ(tick.calls, 2);
    timer.KillEvent(again);
}

platform::midi::SynthOptions TestSynth(std::int64_t* clock) {
    platform::midi::SynthOptions options;
    options.latencyUs = 0;
    options.clockUs = [clock] { return *clock; };
    return options;
}

double Peak(const std::vector<std::int16_t>& samples, std::int16_t base = 0) {
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(s - base));
    return peak;
}

TEST(BuiltInSynthTest, MissingSoundFontGivesNoDevice) {
    platform::midi::SynthOptions options;
    options.soundFont = "/nonexistent/none.sf2";
    platform::midi::BuiltInSynth synth(options);
    EXPECT_FALSE(synth.Load());
    platform::midi::TheSystemBackend().AttachSynth(&synth);
    HMIDIOUT out = nullptr;
    EXPECT_EQ(midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
    EXPECT_EQ(out, nullptr);
    std::vector<std::int16_t> buffer(1024, 77);
    synth.MixInto(buffer.data(), 512);
    EXPECT_EQ(Peak(buffer, 77), 0) << "an unloaded synthesizer leaves the output alone";
    platform::midi::TheSystemBackend().AttachSynth(nullptr);
}

TEST(BuiltInSynthTest, NoteSoundsAtItsTimeAndResetSilences) {
    if (platform::midi::BuiltInSynth::FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont";
    std::int64_t clock = 0;
    platform::midi::BuiltInSynth synth(TestSynth(&clock));
    ASSERT_TRUE(synth.Load());
    std::vector<std::int64_t> onsets;
    synth.RecordOnsets(&onsets);
    std::vector<std::int16_t> buffer(1024, 0);
    synth.MixInto(buffer.data(), 512);  // starts the output's clock at 0
    clock = 5000 + 11610;              // 5 ms into the second buffer
    synth.Post(0x7F3C90);
    clock = 11610;
    synth.MixInto(buffer.data(), 512);
    ASSERT_EQ(onsets.size(), 1u);
    EXPECT_NEAR(double(onsets[0]), 512 + 5.0 * 44.1, 2.0);
    EXPECT_GT(Peak(buffer), 500);
    synth.PostReset();
    // A buffer of effects at a constant level: once the reverb has died away the synthesizer adds
    // nothing more, nor works at all.
    for (int i = 0; i < 300; ++i) {
        clock += 11610;
        std::fill(buffer.begin(), buffer.end(), std::int16_t(1000));
        synth.MixInto(buffer.data(), 512);
    }
    EXPECT_EQ(Peak(buffer, 1000), 0);
}

TEST(BuiltInSynthTest, MixingSaturatesInsteadOfWrapping) {
    if (platform::midi::BuiltInSynth::FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont";
    std::int64_t clock = 0;
    platform::midi::BuiltInSynth synth(TestSynth(&clock));
    ASSERT_TRUE(synth.Load());
    for (int key = 36; key < 96; key += 3) synth.Post(0x7F0090 | DWORD(key) << 8);
    bool wrapped = false;
    for (int i = 0; i < 20; ++i) {
        std::vector<std::int16_t> buffer(1024, 32000);
        clock += 11610;
        synth.MixInto(buffer.data(), 512);
        for (std::int16_t s : buffer) wrapped |= s < -20000;
    }
    EXPECT_FALSE(wrapped);
}

}  // namespace
