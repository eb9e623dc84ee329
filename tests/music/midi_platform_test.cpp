// The platform's MIDI services: the midiOut calls over a backend, the timer thread's cancellation
// rule and its schedule after a stall, the event ring, and the built-in synthesizer's rendering and
// clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/null/recording_midi.h"
#include "platform/midi.h"
#include "platform/midi/posix/builtin_synth.h"
#include "platform/midi/posix/event_ring.h"
#include "platform/midi/midi_handles.h"
#include "platform/midi/linux/system_midi.h"
#include "platform/timer/posix/thread_timer.h"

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

// A closed handle is refused by every call, a second close included, and never reaches the output
// opened after it, which the allocator tends to place where the closed one was.
TEST(MidiOutTest, ClosedHandleIsRefusedAndNeverReachesALaterOutput) {
    platform::headless::RecordingMidi midi;
    HMIDIOUT closed = nullptr;
    ASSERT_EQ(midiOutOpen(&closed, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    ASSERT_EQ(midiOutClose(closed), MMSYSERR_NOERROR);
    HMIDIOUT open = nullptr;
    ASSERT_EQ(midiOutOpen(&open, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_NE(open, closed);
    EXPECT_EQ(platform::midi::LiveMidiOutCount(), 1u);

    DWORD volume = 0;
    EXPECT_EQ(midiOutShortMsg(closed, 0x403C90), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutSetVolume(closed, 0x80008000), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutGetVolume(closed, &volume), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutReset(closed), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midiOutClose(closed), MMSYSERR_INVALHANDLE);
    EXPECT_TRUE(midi.Messages().empty()) << "nothing reached the open output";
    EXPECT_EQ(midi.OpenPorts(), 1);

    EXPECT_EQ(midiOutShortMsg(open, 0x403C90), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(open), MMSYSERR_NOERROR);
    EXPECT_EQ(midiOutClose(open), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(midi.Messages(), std::vector<DWORD>{0x403C90});
    EXPECT_EQ(midi.OpenPorts(), 0);
    EXPECT_EQ(platform::midi::LiveMidiOutCount(), 0u);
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

// The song's restart sets its new timer from inside a tick that may have run late (and spent time
// loading the file): the new timer keeps the old one's schedule, so the restart adds no delay.
struct RestartingTick {
    platform::midi::ThreadTimer* timer = nullptr;
    std::atomic<int> calls{0};
    std::atomic<std::int64_t> restartDueUs{-1}, firstDueAfterUs{-1};
    std::atomic<UINT> newId{0};
};
void RestartingCallback(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* t = reinterpret_cast<RestartingTick*>(user);
    if (++t->calls == 1) {
        t->restartDueUs = platform::midi::TickDueMicros();
        std::this_thread::sleep_for(8ms);  // the tick's own work, late
        t->timer->KillEvent(id);
        t->newId = t->timer->SetEvent(1, RestartingCallback, user, TIME_PERIODIC);
    } else if (t->firstDueAfterUs < 0) {
        t->firstDueAfterUs = platform::midi::TickDueMicros();
    }
}

TEST(ThreadTimerTest, ATimerSetFromATickKeepsThatTicksSchedule) {
    platform::midi::ThreadTimer timer;
    RestartingTick tick;
    tick.timer = &timer;
    timer.SetEvent(1, RestartingCallback, reinterpret_cast<DWORD_PTR>(&tick), TIME_PERIODIC);
    auto until = std::chrono::steady_clock::now() + 2s;
    while (tick.firstDueAfterUs < 0 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    ASSERT_GE(tick.firstDueAfterUs.load(), 0);
    EXPECT_EQ(tick.firstDueAfterUs - tick.restartDueUs, 1000) << "the new timer counts from when the tick ran";
    timer.KillEvent(tick.newId);
}

// A tick that holds the timer thread far longer than the period: after it, the schedule starts
// afresh instead of firing every missed tick at once.
struct StallingTick {
    std::atomic<int> calls{0};
    std::atomic<bool> stallOver{false};
    std::atomic<int> callsAfterStall{0};
    std::chrono::steady_clock::time_point stallEnded;
};

void StallingCallback(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* t = reinterpret_cast<StallingTick*>(user);
    if (++t->calls == 2) {
        std::this_thread::sleep_for(600ms);
        t->stallEnded = std::chrono::steady_clock::now();
        t->stallOver = true;
        return;
    }
    if (t->stallOver && std::chrono::steady_clock::now() - t->stallEnded < 100ms) ++t->callsAfterStall;
}

TEST(ThreadTimerTest, AfterAStallTheScheduleStartsAfresh) {
    platform::midi::ThreadTimer timer;
    StallingTick tick;
    const UINT id = timer.SetEvent(20, StallingCallback, reinterpret_cast<DWORD_PTR>(&tick), TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    auto until = std::chrono::steady_clock::now() + 5s;
    while (!tick.stallOver && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(300ms);
    timer.KillEvent(id);
    ASSERT_TRUE(tick.stallOver);
    // Thirty ticks were missed; at most the one overdue and the period's own few follow in 100 ms.
    EXPECT_LE(tick.callsAfterStall.load(), 10) << "the missed ticks fired at once";
    EXPECT_GE(tick.callsAfterStall.load(), 1) << "the timer stopped after the stall";
}

TEST(EventRingTest, AFullRingDropsTheNewEventAndKeepsTheQueuedOnes) {
    auto ring = std::make_unique<platform::midi::EventRing>();
    std::uint32_t pushed = 0;
    while (pushed < 1'000'000 && ring->Push(platform::midi::TimedEvent{pushed, pushed})) ++pushed;
    ASSERT_LT(pushed, 1'000'000u) << "the ring never reported itself full";
    ASSERT_GT(pushed, 0u);
    for (std::uint32_t i = 0; i < pushed; ++i) {
        const platform::midi::TimedEvent* e = ring->Peek();
        ASSERT_NE(e, nullptr) << i;
        ASSERT_EQ(e->message, i) << "a queued event was overwritten";
        ring->Pop();
    }
    EXPECT_TRUE(ring->Empty());
    // Room again once the audio thread has caught up.
    EXPECT_TRUE(ring->Push(platform::midi::TimedEvent{0, 7}));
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

// The largest difference between neighbouring samples of one channel.
int LargestStep(const std::vector<std::int16_t>& stereo, std::size_t from, std::size_t to) {
    int step = 0;
    for (std::size_t i = from + 2; i < to; ++i) step = std::max(step, std::abs(stereo[i] - stereo[i - 2]));
    return step;
}

// Renders buffers of 512 frames, moving the test clock with them, and appends them to `out`.
void RenderBuffers(platform::midi::BuiltInSynth& synth, std::int64_t* clock, int buffers,
                   std::vector<std::int16_t>* out) {
    std::vector<std::int16_t> buffer(1024);
    for (int i = 0; i < buffers; ++i) {
        std::fill(buffer.begin(), buffer.end(), std::int16_t(0));
        synth.MixInto(buffer.data(), 512);
        *clock += 11610;
        out->insert(out->end(), buffer.begin(), buffer.end());
    }
}

// Stopping the music (another window active, Quit) lets the notes fall away along their release:
// no sample-to-sample step larger than the music's own, and quiet soon after.
TEST(BuiltInSynthTest, ResetReleasesNotesWithoutAClick) {
    if (platform::midi::BuiltInSynth::FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont";
    struct Case {
        const char* name;
        DWORD program;
        bool sustainPedal;
    };
    const Case cases[] = {{"piano", 0x00C0, false}, {"strings held by the pedal", 0x30C0, true}, {"organ", 0x13C0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int64_t clock = 0;
        platform::midi::BuiltInSynth synth(TestSynth(&clock));
        ASSERT_TRUE(synth.Load());
        std::vector<std::int16_t> out;
        RenderBuffers(synth, &clock, 1, &out);
        synth.Post(c.program);
        if (c.sustainPedal) synth.Post(0x7F40B0);
        for (DWORD key : {48u, 52u, 55u, 60u}) synth.Post(0x7F0090 | key << 8);
        RenderBuffers(synth, &clock, 30, &out);
        const std::size_t resetAt = out.size();
        const int musicStep = LargestStep(out, 0, resetAt);
        ASSERT_GT(Peak(out), 2000) << "the chord sounds";
        synth.PostReset();
        RenderBuffers(synth, &clock, 90, &out);
        EXPECT_LE(LargestStep(out, resetAt - 2, out.size()), musicStep);
        const std::vector<std::int16_t> last(out.end() - 2 * 4410, out.end());
        EXPECT_LT(Peak(last), Peak(out) / 20) << "the notes have died away a second after the reset";
    }
}

// Messages sent while the SoundFont still loads (the song starts before the audio output opens)
// sound at their distances from each other once the output starts, not all on its first frame.
TEST(BuiltInSynthTest, MessagesQueuedBeforeLoadingKeepTheirSpacing) {
    if (platform::midi::BuiltInSynth::FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont";
    std::int64_t clock = 0;
    platform::midi::BuiltInSynth synth(TestSynth(&clock));
    synth.Post(0x7F3C90);
    clock = 454'000;
    synth.Post(0x7F4090);
    clock = 600'000;
    ASSERT_TRUE(synth.Load());
    std::vector<std::int64_t> onsets;
    synth.RecordOnsets(&onsets);
    std::vector<std::int16_t> out;
    RenderBuffers(synth, &clock, 60, &out);
    ASSERT_EQ(onsets.size(), 2u);
    EXPECT_EQ(onsets[0], 0) << "the first message sounds at once";
    EXPECT_NEAR(double(onsets[1] - onsets[0]), 0.454 * 44100, 2.0);
    // Once the song is stopped the next one keeps its own times: no waiting carried over.
    synth.PostReset();
    onsets.clear();
    RenderBuffers(synth, &clock, 1, &out);
    const std::int64_t framesAtPost = std::int64_t(out.size() / 2);
    synth.Post(0x7F3C90);
    RenderBuffers(synth, &clock, 2, &out);
    ASSERT_EQ(onsets.size(), 1u);
    EXPECT_NEAR(double(onsets[0]), double(framesAtPost), 512.0);
}

// A loud song under loud effects is turned down, never cut flat at full scale nor held flat at the
// limiter's ceiling (a run of equal loud samples is a clipped wave all the same).
TEST(BuiltInSynthTest, LoudMixIsLimitedNotClipped) {
    if (platform::midi::BuiltInSynth::FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont";
    std::int64_t clock = 0;
    platform::midi::SynthOptions options = TestSynth(&clock);
    options.gain = 2.0;  // a song mastered hot
    platform::midi::BuiltInSynth synth(options);
    ASSERT_TRUE(synth.Load());
    for (DWORD key : {36u, 43u, 48u, 55u, 60u, 64u, 67u, 72u}) synth.Post(0x7F0090 | key << 8);
    std::vector<std::int16_t> buffer(1024);
    int fullScale = 0, loudest = 0, flatRuns = 0;
    int run[2] = {0, 0};
    std::int16_t last[2] = {0, 0};
    for (int b = 0; b < 40; ++b) {
        for (int i = 0; i < 512; ++i) {  // an effect at -6 dBFS
            const auto effect = std::int16_t(16384 * std::sin(2 * 3.14159265 * 660 * (b * 512 + i) / 44100.0));
            buffer[2 * i] = buffer[2 * i + 1] = effect;
        }
        synth.MixInto(buffer.data(), 512);
        clock += 11610;
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            const std::int16_t s = buffer[i];
            fullScale += s >= 32767 || s <= -32767;
            loudest = std::max(loudest, std::abs(int(s)));
            const std::size_t ch = i % 2;
            run[ch] = s == last[ch] && std::abs(int(s)) > 32767 * 8 / 10 ? run[ch] + 1 : 1;
            last[ch] = s;
            flatRuns += run[ch] == 4;
        }
    }
    EXPECT_EQ(fullScale, 0) << "samples cut at full scale";
    EXPECT_EQ(flatRuns, 0) << "runs of four equal samples above 80 % of full scale";
    EXPECT_GT(loudest, 24000) << "still loud";
}

TEST(BuiltInSynthTest, MissingSoundFontGivesNoDevice) {
    platform::midi::SynthOptions options;
    options.soundFont = "/nonexistent/none.sf2";
    platform::midi::BuiltInSynth synth(options);
    EXPECT_FALSE(synth.Load());
    platform::midi::TheSystemBackend().UseSynth(&synth);
    HMIDIOUT out = nullptr;
    EXPECT_EQ(midiOutOpen(&out, MIDI_MAPPER, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
    EXPECT_EQ(out, nullptr);
    std::vector<std::int16_t> buffer(1024, 77);
    synth.MixInto(buffer.data(), 512);
    EXPECT_EQ(Peak(buffer, 77), 0) << "an unloaded synthesizer leaves the output alone";
    platform::midi::TheSystemBackend().UseSynth(nullptr);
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
    clock += 11610;
    synth.MixInto(buffer.data(), 512);  // the limiter's lookahead: the mix comes out 3 ms later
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

// The song's restart resets the synthesizer from a timer tick, right after its last notes: those
// notes sound at their times, before the reset, instead of being dropped for the coming reset (the
// program stopping the music from its window thread still silences what is queued at once).
struct LastNotesThenReset {
    platform::midi::BuiltInSynth* synth;
    std::atomic<bool> done{false};
};
void PostLastNotesThenReset(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* t = reinterpret_cast<LastNotesThenReset*>(user);
    if (t->done.exchange(true)) return;
    t->synth->Post(0x7F3C90);
    t->synth->PostReset();
}

TEST(BuiltInSynthTest, ARestartsResetFromATickComesAfterTheSongsLastNotes) {
    if (platform::midi::BuiltInSynth::FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont";
    std::int64_t clock = 0;
    platform::midi::SynthOptions options = TestSynth(&clock);
    options.latencyUs = 60'000;
    platform::midi::BuiltInSynth synth(options);
    ASSERT_TRUE(synth.Load());
    std::vector<std::int64_t> onsets;
    synth.RecordOnsets(&onsets);
    std::vector<std::int16_t> out;
    RenderBuffers(synth, &clock, 1, &out);
    LastNotesThenReset tick{&synth};
    platform::midi::ThreadTimer timer;
    const UINT id = timer.SetEvent(1, PostLastNotesThenReset, reinterpret_cast<DWORD_PTR>(&tick), TIME_PERIODIC);
    for (int i = 0; i < 200 && !tick.done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    timer.KillEvent(id);
    ASSERT_TRUE(tick.done);
    RenderBuffers(synth, &clock, 20, &out);
    EXPECT_EQ(onsets.size(), 1u) << "the song's last note was dropped for the restart's reset";
}

// 512 frames at 44.1 kHz, in microseconds (rounded up).
constexpr std::int64_t kBufferUs = 11610;

TEST(BuiltInSynthTest, RendersTheReverbTailThenRestsUntilTheNextNote) {
    if (platform::midi::BuiltInSynth::FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont";
    std::int64_t clock = 0;
    platform::midi::BuiltInSynth synth(TestSynth(&clock));
    ASSERT_TRUE(synth.Load());
    std::vector<std::int16_t> buffer(1024, 0);
    synth.Post(0x7F3C90);
    synth.MixInto(buffer.data(), 512);
    synth.PostReset();  // the voice fades along its release, then the reverb rings on
    auto quietBuffers = [&](int count) {
        const std::int64_t before = synth.RenderedFrames();
        for (int i = 0; i < count; ++i) {
            clock += kBufferUs;
            synth.MixInto(buffer.data(), 512);
        }
        return synth.RenderedFrames() - before;
    };
    // 1.5 s after the reset the release and the reverb's tail are still rendered.
    EXPECT_EQ(quietBuffers(129), 129 * 512);
    // Within a few seconds the synthesizer comes to rest, and then renders nothing more.
    int buffers = 129;
    while (!synth.Idle() && buffers < 1000) {
        quietBuffers(1);
        ++buffers;
    }
    ASSERT_TRUE(synth.Idle()) << "the synthesizer never came to rest";
    EXPECT_GE(buffers * kBufferUs, 2'000'000) << "the tail was cut short";
    EXPECT_EQ(quietBuffers(100), 0) << "the synthesizer still renders long after the last note";
    // The next note wakes it.
    synth.Post(0x7F3C90);
    EXPECT_GT(quietBuffers(1), 0);
}

TEST(BuiltInSynthTest, TheOutputClockFollowsASlowDrift) {
    if (platform::midi::BuiltInSynth::FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont";
    std::int64_t clock = 0;
    platform::midi::BuiltInSynth synth(TestSynth(&clock));
    ASSERT_TRUE(synth.Load());
    std::vector<std::int64_t> onsets;
    synth.RecordOnsets(&onsets);
    std::vector<std::int16_t> buffer(1024, 0);
    // The audio device runs 0.2 % slower than the system clock: 8 ms apart after 400 buffers,
    // too little to start the output's clock afresh.
    constexpr std::int64_t kSlowBufferUs = kBufferUs + 20;
    for (int i = 0; i <= 400; ++i) {
        clock = i * kSlowBufferUs;
        synth.MixInto(buffer.data(), 512);
    }
    // A note due 5 ms into the next buffer sounds there, 220 frames in.
    clock = 401 * kSlowBufferUs + 5000;
    synth.Post(0x7F3C90);
    clock = 401 * kSlowBufferUs;
    synth.MixInto(buffer.data(), 512);
    ASSERT_EQ(onsets.size(), 1u);
    EXPECT_NEAR(double(onsets[0]), 401 * 512 + 5.0 * 44.1, 60.0) << "the output's clock kept its start";
}

}  // namespace

namespace {

// An audio output as a host announces it: a renderable rate or none, and the renderer it was handed.
class FakeOutput : public platform::AudioOut {
public:
    explicit FakeOutput(int rate) : rate_(rate) {}
    void PlayWave(const std::uint8_t*, std::size_t, bool) override {}
    void StopWave() override {}
    int RendererRate() const override { return rate_; }
    void SetRenderer(platform::AudioRenderer* renderer) override { renderer_ = renderer; }
    platform::AudioRenderer* renderer_ = nullptr;

private:
    int rate_;
};

}  // namespace

// The MIDI service owns the synthesizer: an announced output gets it to render, with the SoundFont
// loaded then, and a note sent on device 0 before the output opened sounds once it renders.
TEST(SystemMidiTest, AnnouncedOutputRendersTheSynthesizerAndEarlierNotesSound) {
    if (platform::midi::BuiltInSynth::FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI SoundFont installed";
    platform::midi::SystemBackend& backend = platform::midi::TheSystemBackend();
    FakeOutput unrenderable(0);
    platform::core::AnnounceAudioOutput(&unrenderable);
    EXPECT_EQ(unrenderable.renderer_, nullptr);
    ASSERT_GE(backend.Count(), 1u);  // listed before any output renders it
    std::unique_ptr<platform::midi::Port> port = backend.Open(0);
    ASSERT_NE(port, nullptr);
    port->Send(0x7F3C90);

    FakeOutput output(44100);
    platform::core::AnnounceAudioOutput(&output);
    ASSERT_EQ(output.renderer_, &platform::midi::SystemBackend::OwnSynth());
    EXPECT_TRUE(platform::midi::SystemBackend::OwnSynth().Loaded());
    std::vector<std::int16_t> stereo(2 * 512);
    bool sounded = false;
    for (int buffer = 0; buffer < 40 && !sounded; ++buffer) {
        std::fill(stereo.begin(), stereo.end(), 0);
        output.renderer_->MixInto(stereo.data(), 512);
        sounded = std::any_of(stereo.begin(), stereo.end(), [](std::int16_t v) { return v != 0; });
        std::this_thread::sleep_for(std::chrono::milliseconds(12));
    }
    EXPECT_TRUE(sounded) << "the note sent before the output opened never sounded";
    port.reset();
    platform::core::AnnounceAudioOutput(nullptr);
}
