// The sound effects mixed by the program itself, for an output that takes samples (Windows'
// waveOut): one sound at a time, a new one replacing the one playing, and a stopped or replaced
// sound fading out over 8 ms instead of stopping mid-wave (a click). Play and Stop come from the
// window thread, Mix from the output's thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform::core {

class EffectMixer {
public:
    static constexpr int kRate = 22050;  // mono 16-bit out, the rate of the program's sounds
    static constexpr int kFadeFrames = kRate * 8 / 1000;

    // wave: a PCM WAVE (8 or 16 bits, mono or stereo) that stays in memory while it plays. False
    // when it is not one; what played fades out all the same.
    bool Play(const std::uint8_t* wave, std::size_t size, bool loop);
    void Stop();
    // Fills frames at kRate; false when nothing sounds (the frames are then silent).
    bool Mix(std::int16_t* out, int frames);
    bool Sounding();

private:
    struct Voice {
        const std::uint8_t* samples = nullptr;
        std::uint32_t frames = 0;
        int bytesPerFrame = 0;
        int channels = 1;
        bool sixteenBits = true;
        double step = 1.0;  // source frames per output frame
        double at = 0;
        bool loop = false;
        int fadeLeft = -1;  // frames of the fade out left; -1 while at full volume
    };
    static int SampleAt(const Voice& v, std::uint32_t frame);
    void FadeCurrent();

    std::mutex lock_;
    std::vector<Voice> voices_;  // the last one is the current sound unless it fades
};

}  // namespace platform::core
