#include "platform/sound/win32/wave_out.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/core/win32/call_log.h"
#include "platform/sound/effect_mixer.h"
#include "platform/sound/win32/native_sound.h"

namespace platform::win32 {
namespace {

// Three blocks of 256 frames (11.6 ms each at 22050 Hz): a tap's sound starts within about 35 ms.
constexpr int kBlocks = 3;
constexpr int kBlockFrames = 256;

// The effects through waveOut, mixed here: a stopped or replaced sound fades out over 8 ms, which
// PlaySound cannot do. The thread feeds the device while a sound plays and waits otherwise.
class MixedWaveChannel final : public AudioOut {
public:
    explicit MixedWaveChannel(WaveStream* stream) : stream_(stream), thread_([this] { Run(); }) {}
    ~MixedWaveChannel() override {
        {
            std::lock_guard<std::mutex> hold(lock_);
            stop_ = true;
        }
        woken_.notify_all();
        thread_.join();
        CloseWaveStream(stream_);
    }

    void PlayWave(const std::uint8_t* data, std::size_t size, bool loop) override {
        const bool played = mixer_.Play(data, size, loop);
        LogCall("waveOut mix %zu bytes%s -> %s", size, loop ? " loop" : "", played ? "ok" : "failed");
        Wake();
    }

    void StopWave() override {
        mixer_.Stop();
        LogCall("waveOut mix stop");
        Wake();
    }

private:
    void Wake() {
        {
            std::lock_guard<std::mutex> hold(lock_);
            pending_ = true;
        }
        woken_.notify_all();
    }

    void Run() {
        for (;;) {
            {
                std::unique_lock<std::mutex> hold(lock_);
                woken_.wait(hold, [&] { return stop_ || pending_ || mixer_.Sounding(); });
                if (stop_) return;
                pending_ = false;
            }
            // Every free block gets the next stretch of the mix; then wait for one to play out.
            bool sounding = true;
            for (int b = 0; b < kBlocks; ++b) {
                if (std::int16_t* block = FreeWaveBlock(stream_, b)) {
                    sounding = mixer_.Mix(block, kBlockFrames);
                    QueueWaveBlock(stream_, b);
                }
            }
            if (sounding) WaitForWaveBlock(stream_, 50);
        }
    }

    WaveStream* stream_;
    platform::core::EffectMixer mixer_;
    std::mutex lock_;
    std::condition_variable woken_;
    bool stop_ = false;
    bool pending_ = false;
    std::thread thread_;
};

// PlaySound, where no wave output opens for the program's own mixing (or the call log wants the
// program's calls as Windows sees them).
class WaveChannel final : public AudioOut {
public:
    // Stops the sound first, so nothing plays on after the channel is gone.
    ~WaveChannel() override { StopWave(); }

    void PlayWave(const std::uint8_t* data, std::size_t size, bool loop) override {
        // A failure shows up in the log alone; the caller isn't told.
        const bool played = PlayWaveFromMemory(data, size, loop);
        LogCall("PlaySound memory %zu bytes%s -> %s", size, loop ? " loop" : "", played ? "ok" : "failed");
    }

    void StopWave() override {
        StopWaveSound();
        LogCall("PlaySound stop");
    }
};

}  // namespace

std::unique_ptr<AudioOut> CreateWaveChannel() {
    if (HasWaveOutput()) {
        if (WaveStream* stream = OpenWaveStream(platform::core::EffectMixer::kRate, kBlocks, kBlockFrames))
            return std::make_unique<MixedWaveChannel>(stream);
    }
    if (!HasWaveOutput() && !CallLogOn()) return nullptr;
    return std::make_unique<WaveChannel>();
}

}  // namespace platform::win32
