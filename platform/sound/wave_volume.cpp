/*
 * Keeps one effects volume and hands out WAVE data scaled to it. The volume calls just store or
 * read the number; the work happens in AtEffectsVolume when a sound is about to play. Below full
 * volume it makes a scaled copy the first time a sound is asked for at that volume and reuses it
 * afterwards.
 */
#include "platform/sound/wave_volume.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/midi.h"
#include "platform/sound.h"

namespace {

constexpr DWORD kFullVolume = 0xFFFFFFFF;
std::atomic<DWORD> EffectsVolume{kFullVolume};

// Guards Copies; the volume is atomic and needs no lock.
std::mutex CopiesLock;
// By the sound's data and the volume it was scaled to. The program has a few dozen short sounds and
// sets the volume once, so this stays small.
std::map<std::pair<const std::uint8_t*, DWORD>, std::vector<std::uint8_t>> Copies;

std::uint32_t Read32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

// The louder channel decides: the effects play in mono.
double Gain(DWORD volume) {
    // For 0x80004000 left is 0x4000 and right 0x8000, so the gain is 0x8000 / 0xFFFF, about 0.5.
    const DWORD left = volume & 0xFFFF;
    const DWORD right = volume >> 16;
    return static_cast<double>(std::max(left, right)) / 0xFFFF;
}

// Walks the chunks after the 12-byte RIFF header and scales the first data chunk in place. The
// format chunk must come before it, since it gives the sample width.
void Scale(std::vector<std::uint8_t>& wave, double gain) {
    int bits = 0;
    std::size_t at = 12;
    while (at + 8 <= wave.size()) {
        std::uint8_t* chunk = wave.data() + at;
        const std::size_t body = at + 8;
        // A chunk size beyond the end is cut to the bytes that are there.
        const std::size_t size = std::min<std::size_t>(Read32(chunk + 4), wave.size() - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            bits = wave[body + 14];
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            std::uint8_t* samples = wave.data() + body;
            if (bits == 8) {
                // Unsigned, centred on 128.
                for (std::size_t i = 0; i < size; ++i) {
                    // At gain 0.5 a sample of 200 becomes 128 + 72 * 0.5 = 164, and silence stays
                    // at 128.
                    samples[i] = static_cast<std::uint8_t>(128 + (samples[i] - 128) * gain);
                }
            } else if (bits == 16) {
                for (std::size_t i = 0; i + 1 < size; i += 2) {
                    // The cast brings back the sign: bytes 0x00 0xFF are -256, not 65280.
                    const auto value = static_cast<std::int16_t>(samples[i] | samples[i + 1] << 8);
                    const auto scaled = static_cast<std::int16_t>(value * gain);
                    samples[i] = static_cast<std::uint8_t>(scaled & 0xFF);
                    samples[i + 1] = static_cast<std::uint8_t>((scaled >> 8) & 0xFF);
                }
            }
            return;
        }
        // A chunk of odd size is followed by a padding byte.
        at = body + size + (size & 1);
    }
}

}  // namespace

namespace platform::core {

const std::uint8_t* AtEffectsVolume(const std::uint8_t* wave, std::size_t size) {
    const DWORD volume = EffectsVolume.load(std::memory_order_relaxed);
    const double gain = Gain(volume);
    if (gain >= 1.0) return wave;
    std::lock_guard<std::mutex> hold(CopiesLock);
    // The entry is new only for an unseen pair of data and volume, and only then is it filled.
    auto [entry, made] = Copies.try_emplace({wave, volume});
    if (made) {
        entry->second.assign(wave, wave + size);
        Scale(entry->second, gain);
    }
    // Map entries don't move when others are added, so pointers given out earlier stay good.
    return entry->second.data();
}

}  // namespace platform::core

MMRESULT waveOutSetVolume(HWAVEOUT device, DWORD volume) {
    if (device) return MMSYSERR_BADDEVICEID;
    EffectsVolume.store(volume, std::memory_order_relaxed);
    return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetVolume(HWAVEOUT device, DWORD* volume) {
    if (!volume) return MMSYSERR_INVALPARAM;
    if (device) return MMSYSERR_BADDEVICEID;
    *volume = EffectsVolume.load(std::memory_order_relaxed);
    return MMSYSERR_NOERROR;
}
