/*
 * Plays sound effects through the WINMM wrappers and logs each call with its outcome.
 * CreateWaveChannel decides whether there is a channel at all.
 */
#include "platform/sound/win32/wave_out.h"

#include "platform/core/win32/call_log.h"
#include "platform/sound/win32/native_sound.h"

namespace platform::win32 {
namespace {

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
    if (!HasWaveOutput() && !CallLogOn()) return nullptr;
    return std::make_unique<WaveChannel>();
}

}  // namespace platform::win32
