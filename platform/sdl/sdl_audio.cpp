#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef PINTALOO_WITH_ALSA
#include <alsa/asoundlib.h>

namespace {
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
}  // namespace
#endif

#include <stdlib.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <utility>


namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
// 512 frames are 11.6 ms at 44100 Hz: on plain ALSA a click reaches the speaker within two periods
// (about 23 ms), while the period stays long enough for the music synthesizer to render without
// gaps. A sound server keeps the latency the stream asks of it (kSoundServerLatencyMs) on top of
// the period the click waits for.
constexpr int kBufferFrames = 512;
// The effects take turns on a few channels: a sound that stops or is replaced fades out over 8 ms
// on its own channel (a halted channel would end with a step, a click) while the next one starts on
// the next channel. The faded channel plays on silently until it expires, and is free again long
// before its turn comes back.
constexpr int kEffectChannels = 3;
constexpr int kFadeFrames = kRate * 8 / 1000;
constexpr Uint32 kExpireAfterFadeMs = 30;
// After this long with nothing to play the audio thread waits inside the callback until there is
// something to play: a paused SDL device still wakes its thread for every buffer (about 0.4 % of a
// core here), a waiting thread not at all. The next effect or music message wakes it at once and
// sounds one buffer later, within the 30 ms that a click's sound may take.
constexpr int kDozeAfterFrames = 2 * kRate;

// The audio thread's wait. Never destroyed: the synthesizer outlives the output and may call Wake
// from the timer thread at any time.
struct Doze {
    std::mutex mutex;
    std::condition_variable woken;
    bool asleep = false;
    int holds = 0;  // calls into the mixer in progress, which take the device lock the wait holds
    bool open = false;

    void Wake() {
        std::lock_guard<std::mutex> hold(mutex);
        asleep = false;
        woken.notify_all();
    }
};
Doze& TheDoze() {
    static Doze* doze = new Doze;
    return *doze;
}

// Keeps the audio thread awake while the window thread calls a mixer function that locks the device.
class AwakeWhile {
public:
    AwakeWhile() {
        Doze& doze = TheDoze();
        std::lock_guard<std::mutex> hold(doze.mutex);
        ++doze.holds;
        doze.asleep = false;
        doze.woken.notify_all();
    }
    ~AwakeWhile() {
        std::lock_guard<std::mutex> hold(TheDoze().mutex);
        --TheDoze().holds;
    }
    AwakeWhile(const AwakeWhile&) = delete;
    AwakeWhile& operator=(const AwakeWhile&) = delete;
};

// A channel's fade, applied to its own samples before they are mixed: frames left of the ramp, or
// -1 while the channel plays at full volume.
struct ChannelFade {
    std::atomic<int> left{-1};
};
ChannelFade fades[kEffectChannels];

void FadeEffect(int, void* stream, int bytes, void* data) {
    auto* fade = static_cast<ChannelFade*>(data);
    int left = fade->left.load(std::memory_order_acquire);
    if (left < 0) return;
    auto* samples = static_cast<Sint16*>(stream);
    const int frames = bytes / 4;
    for (int i = 0; i < frames; ++i) {
        const float gain = float(left) / float(kFadeFrames);
        samples[2 * i] = static_cast<Sint16>(float(samples[2 * i]) * gain);
        samples[2 * i + 1] = static_cast<Sint16>(float(samples[2 * i + 1]) * gain);
        if (left > 0) --left;
    }
    fade->left.store(left, std::memory_order_release);
}

class SdlAudio : public platform::AudioOut {
public:
    SdlAudio() {
        int rate = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&rate, &format, &channels) && channels == kChannels && format == AUDIO_S16SYS) rate_ = rate;
        {
            std::lock_guard<std::mutex> hold(TheDoze().mutex);
            TheDoze().open = true;
        }
        // Setting the post-mix takes the device's lock, which an audio thread dozing in an earlier
        // output's post-mix holds: wake it first, as the destructor does.
        AwakeWhile awake;
        Mix_SetPostMix(MixOutput, this);
    }
    ~SdlAudio() override {
        {
            // Closing the device joins the audio thread: it must not be waiting.
            Doze& doze = TheDoze();
            std::lock_guard<std::mutex> hold(doze.mutex);
            doze.open = false;
            doze.asleep = false;
            doze.woken.notify_all();
        }
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        for (auto& entry : chunks_) {
            if (entry.second) {
                Mix_FreeChunk(entry.second);
            }
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void PlayWave(const std::uint8_t* data, std::size_t size, bool loop) override {
        AwakeWhile awake;
        FadeOut();
        Mix_Chunk* chunk = ChunkFor(data, size);
        if (!chunk) return;
        current_ = (current_ + 1) % kEffectChannels;
        Mix_HaltChannel(current_);  // silent by now: its fade ended two sounds ago
        fades[current_].left.store(-1, std::memory_order_release);
        // SDL_mixer drops a channel's effects whenever the channel stops: registered for each sound.
        Mix_RegisterEffect(current_, FadeEffect, nullptr, &fades[current_]);
        if (Mix_PlayChannel(current_, chunk, loop ? -1 : 0) < 0) current_ = -1;
    }

    void StopWave() override {
        AwakeWhile awake;
        FadeOut();
    }

    int RendererRate() const override { return rate_; }

    void SetRenderer(platform::AudioRenderer* renderer) override {
        if (renderer) renderer->SetWake([] { TheDoze().Wake(); });
        renderer_.store(renderer, std::memory_order_release);
        // A thread resting without it would not hear the renderer's first message.
        TheDoze().Wake();
    }

private:
    // The sound playing, if any, fades out and its channel stops a little after.
    void FadeOut() {
        if (current_ < 0) return;
        if (Mix_Playing(current_)) {
            fades[current_].left.store(kFadeFrames, std::memory_order_release);
            Mix_ExpireChannel(current_, static_cast<int>(kExpireAfterFadeMs));
        }
        current_ = -1;
    }

    // The audio callback, after the effects are mixed: the music's synthesizer adds its output,
    // and after a long silence the thread waits here (this buffer is silent) until woken.
    static void MixOutput(void* self, Uint8* stream, int bytes) {
        auto* audio = static_cast<SdlAudio*>(self);
        platform::AudioRenderer* music = audio->renderer_.load(std::memory_order_acquire);
        const int frames = bytes / 4;
        if (music) music->MixInto(reinterpret_cast<std::int16_t*>(stream), frames);
        const bool silent = Mix_Playing(-1) == 0 && (!music || music->Idle());
        audio->silentFrames_ = silent ? audio->silentFrames_ + frames : 0;
        if (audio->silentFrames_ <= kDozeAfterFrames) return;
        audio->silentFrames_ = 0;
        Doze& doze = TheDoze();
        std::unique_lock<std::mutex> hold(doze.mutex);
        if (doze.holds > 0 || !doze.open) return;
        // The music's next message wakes the thread; one that came in meanwhile keeps it awake.
        if (music && !music->Sleep()) return;
        doze.asleep = true;
        doze.woken.wait(hold, [&] { return !doze.asleep; });
    }

    // Each sound is decoded and converted to the device format once; resource data never moves.
    // A sound that does not decode is remembered as null so it costs nothing the next time.
    Mix_Chunk* ChunkFor(const std::uint8_t* data, std::size_t size) {
        const auto key = std::make_pair(data, size);
        if (auto found = chunks_.find(key); found != chunks_.end()) {
            return found->second;
        }
        Mix_Chunk* chunk = nullptr;
        if (size <= static_cast<std::size_t>(SDL_MAX_SINT32)) {
            if (SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size))) {
                chunk = Mix_LoadWAV_RW(rw, 1);
            }
        }
        chunks_.emplace(key, chunk);
        return chunk;
    }

    std::map<std::pair<const std::uint8_t*, std::size_t>, Mix_Chunk*> chunks_;
    int rate_ = 0;  // 0: not a format the music renders into
    int current_ = -1;  // the channel of the sound playing or last played; -1 when none
    std::atomic<platform::AudioRenderer*> renderer_{nullptr};
    int silentFrames_ = 0;  // audio thread only
};

}  // namespace

std::unique_ptr<platform::AudioOut> CreateSdlAudio(int serverLatencyMs) {
#ifdef PINTALOO_WITH_ALSA
    // A machine without a sound card runs silently; ALSA's own complaints would only worry a parent
    // who started the program from a terminal.
    snd_lib_error_set_handler(IgnoreAlsaError);
#endif
    // libpulse takes the latency a new stream asks for from the environment (SDL has no setting of
    // its own for it); set only while the device opens, so that programs started later do not
    // inherit it. Plain ALSA and SDL's PipeWire driver do not read it.
    const bool askServer = serverLatencyMs > 0 && !std::getenv("PULSE_LATENCY_MSEC");
    if (askServer) setenv("PULSE_LATENCY_MSEC", std::to_string(serverLatencyMs).c_str(), 1);
    const bool opened = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (opened && Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, kBufferFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (askServer) unsetenv("PULSE_LATENCY_MSEC");
        return nullptr;
    }
    if (askServer) unsetenv("PULSE_LATENCY_MSEC");
    if (!opened) return nullptr;
    // Keeps the effect channels out of any later Mix_PlayChannel(-1, ...).
    Mix_AllocateChannels(kEffectChannels);
    Mix_ReserveChannels(kEffectChannels);
    for (int channel = 0; channel < kEffectChannels; ++channel) {
        // The effects peak at full scale: at half volume (-6 dBFS) they stand 6 dB over the music's
        // peaks (-12 dBFS), and the two together stay below full scale.
        Mix_Volume(channel, MIX_MAX_VOLUME / 2);
    }
    return std::make_unique<SdlAudio>();
}
