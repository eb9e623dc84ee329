/*
 * Turns WAVE data in memory into mono 16-bit output. Play parses the chunks into a Voice, starts
 * the fade of the sound before it and appends the new one; Stop only starts the fade. Mix then
 * advances the voices, adds them together and drops those that have ended. The voice list is
 * shared between threads, so it is touched only under the lock, and at most three voices are in it
 * at once.
 */
#include "platform/sound/effect_mixer.h"

#include <algorithm>
#include <cstring>

namespace platform::core {
namespace {

std::uint32_t Read32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

}  // namespace

// Brings a frame to one signed 16-bit value: 8-bit samples are centred on 128, so 128 gives 0 and
// 255 gives 32512, and stereo channels are averaged.
int EffectMixer::SampleAt(const Voice& v, std::uint32_t frame) {
    const std::uint8_t* p = v.samples + std::size_t(frame) * std::size_t(v.bytesPerFrame);
    int sum = 0;
    for (int c = 0; c < v.channels; ++c)
        sum += v.sixteenBits ? int(static_cast<std::int16_t>(Read16(p + 2 * c))) : (int(p[c]) - 128) * 256;
    return sum / v.channels;
}

// The caller holds the lock. A voice already fading keeps its count, so a second Stop doesn't
// restart the fade.
void EffectMixer::FadeCurrent() {
    if (!voices_.empty() && voices_.back().fadeLeft < 0) voices_.back().fadeLeft = kFadeFrames;
}

bool EffectMixer::Play(const std::uint8_t* wave, std::size_t size, bool loop) {
    Voice v;
    // The chunks of a checked WAVE: a PCM format, then the samples.
    for (std::size_t at = 12; wave && size >= 12 && at + 8 <= size;) {
        const std::uint32_t length = Read32(wave + at + 4);
        const std::uint8_t* body = wave + at + 8;
        // The loop condition guarantees at + 8 <= size, so this subtraction can't wrap.
        if (length > size - at - 8) break;
        if (std::memcmp(wave + at, "fmt ", 4) == 0 && length >= 16) {
            v.channels = Read16(body + 2);
            const std::uint32_t rate = Read32(body + 4);
            v.bytesPerFrame = Read16(body + 12);
            v.sixteenBits = Read16(body + 14) == 16;
            // A 44100 Hz sound gives 2.0 and skips every other frame; 11025 Hz gives 0.5 and plays
            // each frame twice.
            v.step = rate ? double(rate) / kRate : 0;
        } else if (std::memcmp(wave + at, "data", 4) == 0 && v.bytesPerFrame > 0) {
            v.samples = body;
            v.frames = length / std::uint32_t(v.bytesPerFrame);
            break;
        }
        at += 8 + length + (length & 1);
    }
    const bool valid = v.samples && v.frames > 0 && v.step > 0 && v.channels >= 1 && v.channels <= 2 &&
                       v.bytesPerFrame == v.channels * (v.sixteenBits ? 2 : 1);
    v.loop = loop;
    std::lock_guard<std::mutex> hold(lock_);
    FadeCurrent();
    // Fades older than the one just begun have ended by now, or nearly: a sound replaced within
    // 8 ms of the one before ends that one at once.
    while (voices_.size() > 2) voices_.erase(voices_.begin());
    if (valid) voices_.push_back(v);
    return valid;
}

void EffectMixer::Stop() {
    std::lock_guard<std::mutex> hold(lock_);
    FadeCurrent();
}

bool EffectMixer::Sounding() {
    std::lock_guard<std::mutex> hold(lock_);
    return !voices_.empty();
}

bool EffectMixer::Mix(std::int16_t* out, int frames) {
    std::vector<int> sum(static_cast<std::size_t>(frames), 0);
    std::lock_guard<std::mutex> hold(lock_);
    for (Voice& v : voices_) {
        for (int i = 0; i < frames; ++i) {
            if (v.fadeLeft == 0) break;
            auto frame = static_cast<std::uint32_t>(v.at);
            if (frame >= v.frames) {
                if (!v.loop) {
                    v.fadeLeft = 0;  // played out: its own end
                    break;
                }
                // Subtracting instead of zeroing keeps the fraction: with 100 frames, 100.5 goes
                // on at 0.5.
                v.at -= v.frames;
                frame = static_cast<std::uint32_t>(v.at);
            }
            int s = SampleAt(v, frame);
            // The fade runs from 176/176 down to 1/176; at 0 the voice is finished and removed
            // below.
            if (v.fadeLeft > 0) s = s * v.fadeLeft-- / kFadeFrames;
            sum[std::size_t(i)] += s;
            v.at += v.step;
        }
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.fadeLeft == 0; }),
                  voices_.end());
    // Overlapping voices can exceed 16 bits: 30000 + 10000 is held at 32767 instead of wrapping
    // negative.
    for (int i = 0; i < frames; ++i) out[i] = static_cast<std::int16_t>(std::clamp(sum[std::size_t(i)], -32768, 32767));
    return !voices_.empty();
}

}  // namespace platform::core
