#include "platform/midi/posix/builtin_synth.h"

#include "platform/timer/public.h"

#include <dlfcn.h>
#include <fluidsynth.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cmath>

namespace platform::midi {
namespace {

constexpr const char* kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                                       "/usr/share/soundfonts/default.sf2"};
// One audio buffer (512 frames) fits a chunk, so the output clock is read once per buffer.
constexpr int kChunkFrames = 4096;
// A callback further than this from the output's clock starts it afresh (the first buffer, a
// stalled device) instead of being smoothed in.
constexpr double kReanchorUs = 25'000;

// The music and the effects together stay under this level (-1.4 dBFS); a mix that peaks lower,
// as the program's own song with the effects does, passes unchanged (3 ms later).
constexpr float kLimitThreshold = 27'852.0f;
constexpr double kLimitReleaseSeconds = 0.15;
constexpr int kLimitLookAheadMs = 3;

std::int64_t MonotonicUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000;
}

bool IsFile(const std::string& path) {
    struct stat st{};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// FluidSynth loads SoundFont samples in OpenMP loops, which would start a pool of one thread per
// core and keep it. One thread loads TimGM6mb in well under a second.
void OneOpenMpThread() {
    using SetThreads = void (*)(int);
    if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(1);
}

fluid_synth_t* Synth(const std::atomic<fluid_synth_t*>& s) { return s.load(std::memory_order_acquire); }

}  // namespace

BuiltInSynth::BuiltInSynth(SynthOptions options) : options_(std::move(options)) {
    left_.resize(kChunkFrames);
    right_.resize(kChunkFrames);
}

BuiltInSynth::~BuiltInSynth() {
    if (fluid_synth_t* synth = Synth(synth_)) delete_fluid_synth(synth);
    if (settings_) delete_fluid_settings(static_cast<fluid_settings_t*>(settings_));
}

std::string BuiltInSynth::FindSoundFont() {
    for (const char* path : kSoundFonts)
        if (IsFile(path)) return path;
    return {};
}

bool BuiltInSynth::Load() {
    if (Loaded()) return true;
    // The program runs silently without its SoundFont; FluidSynth's complaints would only worry a
    // parent who started it from a terminal.
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid_set_log_function(level, nullptr, nullptr);
    std::string font = options_.soundFont.empty() ? FindSoundFont() : options_.soundFont;
    if (!IsFile(font)) return false;
    OneOpenMpThread();
    auto* settings = new_fluid_settings();
    if (!settings) return false;
    fluid_settings_setnum(settings, "synth.sample-rate", options_.sampleRate);
    fluid_settings_setnum(settings, "synth.gain", options_.gain);
    // Only the audio thread touches the synthesizer once it is loaded; messages reach it through
    // the ring, so FluidSynth's own lock is not needed, nor any thread of its own.
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.polyphony", 128);
    // Idle on the colouring screen the song is most of the program's CPU. General MIDI songs
    // rarely send chorus (the program's own sends none), and the chorus unit costs whether or not
    // a voice feeds it; the reverb stays. Linear interpolation costs a sixth less than the
    // default fourth-order and is hard to tell from it with a small General MIDI SoundFont.
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    fluid_synth_t* synth = new_fluid_synth(settings);
    if (!synth || fluid_synth_sfload(synth, font.c_str(), 1) == FLUID_FAILED) {
        if (synth) delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        return false;
    }
    fluid_synth_set_interp_method(synth, -1, FLUID_INTERP_LINEAR);
    settings_ = settings;
    limiter_ = std::make_unique<PeakLimiter>(options_.sampleRate, kLimitThreshold,
                                             options_.sampleRate * kLimitLookAheadMs / 1000, kLimitReleaseSeconds);
    synth_.store(synth, std::memory_order_release);
    return true;
}

std::int64_t BuiltInSynth::Now() const { return options_.clockUs ? options_.clockUs() : MonotonicUs(); }

std::int64_t BuiltInSynth::MessageTime() const {
    if (options_.clockUs) return options_.clockUs();
    const std::int64_t due = TickDueMicros();
    return due >= 0 ? due : MonotonicUs();
}

void BuiltInSynth::Post(DWORD message) {
    ring_.Push(TimedEvent{MessageTime(), message});
    WakeOutput();
}

void BuiltInSynth::PostReset() {
    // From a tick the reset is the song's own (its restart): in time, after its last notes. From the
    // window thread (the program stops the music) it silences what is queued at once.
    if (TickDueMicros() >= 0) {
        ring_.Push(TimedEvent{MessageTime(), kScheduledResetEvent});
    } else if (ring_.Push(TimedEvent{MessageTime(), kResetEvent})) {
        resetsPosted_.fetch_add(1, std::memory_order_release);
    }
    WakeOutput();
}

void BuiltInSynth::Apply(std::uint32_t m) {
    fluid_synth_t* synth = Synth(synth_);
    if (m == kResetEvent || m == kScheduledResetEvent) {
        // As a sound module's reset does: pedals up and every note released, so each voice fades
        // along its own release instead of stopping dead in one sample (a click).
        for (int ch = 0; ch < 16; ++ch) {
            fluid_synth_cc(synth, ch, 64, 0);
            fluid_synth_cc(synth, ch, 66, 0);
            fluid_synth_cc(synth, ch, 123, 0);
            fluid_synth_cc(synth, ch, 121, 0);
        }
        // Messages stamped after the reset are the next song's: they keep their own times.
        backlogUs_ = 0;
        if (m == kResetEvent) ++resetsApplied_;
        return;
    }
    const int status = m & 0xFF, ch = status & 0x0F, d1 = (m >> 8) & 0x7F, d2 = (m >> 16) & 0x7F;
    switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth, ch, d1); break;
    case 0x90:
        if (d2 == 0) {
            fluid_synth_noteoff(synth, ch, d1);
        } else {
            fluid_synth_noteon(synth, ch, d1, d2);
            if (onsets_) onsets_->push_back(framesDone_);
        }
        break;
    case 0xA0: fluid_synth_key_pressure(synth, ch, d1, d2); break;
    case 0xB0: fluid_synth_cc(synth, ch, d1, d2); break;
    case 0xC0: fluid_synth_program_change(synth, ch, d1); break;
    case 0xD0: fluid_synth_channel_pressure(synth, ch, d1); break;
    case 0xE0: fluid_synth_pitch_bend(synth, ch, d1 | d2 << 7); break;
    default: break;  // a data byte sent as status 0, or no channel message at all
    }
}

bool BuiltInSynth::Quiet() const { return ring_.Empty() && fluid_synth_get_active_voice_count(Synth(synth_)) == 0; }

int BuiltInSynth::FrameOf(const TimedEvent& e, int frames) {
    // A reset stops the music at its own time: the messages queued before it no longer matter
    // enough to keep it waiting behind them.
    const bool reset = e.message == kResetEvent;
    if (!reset && resetsPosted_.load(std::memory_order_acquire) != resetsApplied_) return 0;
    const std::int64_t timeUs = e.timeUs + (reset ? 0 : backlogUs_);
    double startUs = anchorUs_ + double(framesDone_) * 1e6 / options_.sampleRate;
    double offset = std::floor((double(timeUs + options_.latencyUs) - startUs) * options_.sampleRate / 1e6);
    return offset <= 0 ? 0 : offset >= frames ? frames : static_cast<int>(offset);
}

void BuiltInSynth::Render(float* left, float* right, int frames) {
    // framesDone_ counts the frames before `left` throughout, so onsets and FrameOf agree.
    int done = 0;
    while (done < frames) {
        int until = frames;
        const TimedEvent* e = ring_.Peek();
        if (e) until = std::max(done, FrameOf(*e, frames));
        if (until > done) {
            fluid_synth_write_float(Synth(synth_), until - done, left + done, 0, 1, right + done, 0, 1);
            framesDone_ += until - done;
            renderedFrames_ += until - done;
            done = until;
        }
        if (e && until < frames) {
            const bool skipped = e->message != kResetEvent && (e->message & 0xF0) == 0x90 &&
                                 resetsPosted_.load(std::memory_order_relaxed) != resetsApplied_;
            if (!skipped) Apply(e->message);  // a note the coming reset would silence at once
            ring_.Pop();
        } else if (e && done == frames) {
            break;
        }
    }
}

void BuiltInSynth::RenderFloat(float* left, float* right, int frames) {
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    if (!Loaded()) return;
    const double nowUs = double(Now());
    const double predicted = anchorUs_ + double(framesDone_) * 1e6 / options_.sampleRate;
    if (!anchored_ || std::fabs(nowUs - predicted) > kReanchorUs) {
        anchorUs_ = nowUs - double(framesDone_) * 1e6 / options_.sampleRate;
        if (!anchored_) {
            // Messages sent while the SoundFont loaded are already due: they sound from the first
            // frame on, each at its distance from the first, so the song's opening keeps its beat.
            if (const TimedEvent* first = ring_.Peek(); first && first->message != kResetEvent &&
                                                         first->message != kScheduledResetEvent) {
                const double late = nowUs - double(first->timeUs + options_.latencyUs);
                backlogUs_ = late > 0 ? static_cast<std::int64_t>(late) : 0;
            }
        }
        anchored_ = true;
    } else {
        // The audio device's clock and the system's drift apart slowly; callbacks jitter quickly.
        anchorUs_ += (nowUs - predicted) / 32;
    }
    if (Quiet()) {
        quietFrames_ = std::min(quietFrames_ + frames, kTailSeconds * options_.sampleRate + 1);
        if (quietFrames_ > kTailSeconds * options_.sampleRate) {
            framesDone_ += frames;
            return;
        }
    } else {
        quietFrames_ = 0;
    }
    Render(left, right, frames);
}

void BuiltInSynth::MixInto(std::int16_t* stereo, int frames) {
    if (!Loaded()) return;
    for (int at = 0; at < frames; at += kChunkFrames) {
        const int n = std::min(kChunkFrames, frames - at);
        RenderFloat(left_.data(), right_.data(), n);
        // The limiter runs while the music rests too: the effects keep the same delay throughout.
        const bool resting = quietFrames_ > kTailSeconds * options_.sampleRate;
        std::int16_t* out = stereo + 2 * at;
        for (int i = 0; i < n; ++i) {
            int l = out[2 * i], r = out[2 * i + 1];
            if (!resting) {
                l += static_cast<int>(std::lrint(left_[i] * 32767.0f));
                r += static_cast<int>(std::lrint(right_[i] * 32767.0f));
            }
            limiter_->Process(l, r, out + 2 * i);
        }
    }
}

}  // namespace platform::midi
