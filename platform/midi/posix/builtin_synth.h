// The built-in synthesizer: FluidSynth with a General MIDI SoundFont, rendered on the audio thread
// into the same output as the sound effects. Messages are stamped with the time they were sent and
// sound a constant latency later, at the matching frame of the output, so the music keeps the
// sequencer's timing to well under a buffer.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/host.h"
#include "platform/midi/posix/event_ring.h"
#include "platform/midi/posix/peak_limiter.h"
#include "platform/types.h"

struct _fluid_synth_t;

namespace platform::midi {

struct SynthOptions {
    int sampleRate = 44100;
    // How long after its tick was due a message sounds: one audio buffer (11.6 ms), the timer
    // thread's batching of ticks (up to 20 ms) and room for a tick that runs up to about 28 ms late
    // on a busy machine. Music is not interactive.
    std::int64_t latencyUs = 60'000;
    // TimGM6mb at FluidSynth's default gain (0.2) peaks about -20 dBFS; this gain puts the music's
    // peaks near -12 dBFS, 6 dB under the sound effects' (played at half volume, -6 dBFS).
    double gain = 0.5;
    std::string soundFont;  // empty: the installed General MIDI SoundFont
    std::function<std::int64_t()> clockUs;  // empty: the monotonic clock
};

class BuiltInSynth : public AudioRenderer {
public:
    explicit BuiltInSynth(SynthOptions options = {});
    ~BuiltInSynth() override;

    // Creates FluidSynth and loads the SoundFont the first time; false when that fails.
    bool Load();
    // Before Load only: the rate of the output that renders it.
    void SetSampleRate(int rate) {
        if (!Loaded()) options_.sampleRate = rate;
    }
    bool Loaded() const { return synth_.load(std::memory_order_acquire) != nullptr; }

    // Any thread: queue a message or a reset, stamped with the clock.
    void Post(DWORD message);
    void PostReset();

    // Audio thread: adds frames of the synthesizer's output to interleaved 16-bit stereo. Costs
    // next to nothing while no note sounds.
    void MixInto(std::int16_t* stereo, int frames) override;
    // Audio thread: nothing sounds, the reverb has died away and no message waits.
    bool Idle() const override { return Loaded() && ring_.Empty() && quietFrames_ > options_.sampleRate * kTailSeconds; }

    // An output that stops pulling while nothing sounds: Sleep (audio thread) says it has stopped;
    // the next message then calls `wake` once, on the thread that sends it. Sleep returns false
    // (and stays awake) when a message came in meanwhile.
    void SetWake(std::function<void()> wake) override { wake_ = std::move(wake); }
    bool Sleep() override {
        asleep_.store(true);
        return !(ring_.Peek() && asleep_.exchange(false));
    }
    // The same into float stereo (for offline rendering).
    void RenderFloat(float* left, float* right, int frames);

    // Frames of the output at which each note-on took effect; for the timing benchmark.
    void RecordOnsets(std::vector<std::int64_t>* onsets) { onsets_ = onsets; }
    // Frames the synthesizer itself has rendered (none while it rests after the music); for tests.
    std::int64_t RenderedFrames() const { return renderedFrames_; }

    // The installed General MIDI SoundFont the synthesizer uses (TimGM6mb first); empty if none.
    static std::string FindSoundFont();

private:
    static constexpr int kTailSeconds = 2;  // the reverb rings on this long after the last voice
    void WakeOutput() {
        if (asleep_.load() && asleep_.exchange(false) && wake_) wake_();
    }
    std::int64_t Now() const;
    std::int64_t MessageTime() const;
    int FrameOf(const TimedEvent& e, int frames);
    void Apply(std::uint32_t message);
    void Render(float* left, float* right, int frames);
    bool Quiet() const;

    SynthOptions options_;
    void* settings_ = nullptr;
    std::atomic<_fluid_synth_t*> synth_{nullptr};
    EventRing ring_;
    // The output's clock: the time of frame 0 of the stream, smoothed over many buffers.
    std::int64_t framesDone_ = 0;
    double anchorUs_ = 0;
    bool anchored_ = false;
    // How much later than stamped the messages sound: the time the first of them waited for the
    // output to start; none again after a reset.
    std::int64_t backlogUs_ = 0;
    // Resets queued and applied: while one waits in the ring, the messages before it play at once.
    std::atomic<std::uint32_t> resetsPosted_{0};
    std::uint32_t resetsApplied_ = 0;
    int quietFrames_ = 0;
    std::int64_t renderedFrames_ = 0;
    // Made with the synthesizer, at the output's rate: music and effects pass it together.
    std::unique_ptr<PeakLimiter> limiter_;
    std::vector<float> left_, right_;
    std::vector<std::int64_t>* onsets_ = nullptr;
    std::function<void()> wake_;
    std::atomic<bool> asleep_{false};
};

}  // namespace platform::midi
