#include "platform/sound.h"

#include <cstdint>
#include <cstring>

#include "platform/core/host.h"
#include "platform/sound/wave_volume.h"

namespace {

// Far above any sound of the program; a header claiming more is taken as damaged.
constexpr std::uint32_t kMaxWaveBytes = 64u << 20;
constexpr std::uint32_t kRiffHeaderBytes = 12;
constexpr std::uint32_t kChunkHeaderBytes = 8;
constexpr std::uint32_t kPcmFormatBytes = 16;
constexpr std::uint16_t kPcmTag = 1;

struct WaveInfo {
    std::size_t size = 0;  // the whole file, RIFF header included; 0 when the data is not a WAVE
    std::uint64_t durationMicros = 0;
};

std::uint32_t Read32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}

std::uint16_t Read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

bool IsTag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// The data comes with no length of its own, so the RIFF header says how far it reaches; every chunk
// must then lie inside that length, with a PCM format chunk before the samples.
WaveInfo InspectWave(const std::uint8_t* data) {
    WaveInfo none;
    if (!IsTag(data, "RIFF")) {
        return none;
    }
    const std::uint32_t riffSize = Read32(data + 4);
    if (riffSize > kMaxWaveBytes || !IsTag(data + 8, "WAVE")) {
        return none;
    }
    const std::uint32_t end = riffSize + kChunkHeaderBytes;
    std::uint32_t bytesPerSecond = 0;
    std::uint32_t at = kRiffHeaderBytes;
    while (at + kChunkHeaderBytes <= end) {
        const std::uint8_t* chunk = data + at;
        const std::uint32_t chunkSize = Read32(chunk + 4);
        const std::uint32_t body = at + kChunkHeaderBytes;
        if (chunkSize > end - body) {
            return none;
        }
        if (IsTag(chunk, "fmt ")) {
            if (chunkSize < kPcmFormatBytes) {
                return none;
            }
            const std::uint16_t tag = Read16(data + body);
            const std::uint16_t channels = Read16(data + body + 2);
            const std::uint32_t rate = Read32(data + body + 4);
            const std::uint16_t blockAlign = Read16(data + body + 12);
            const std::uint16_t bits = Read16(data + body + 14);
            if (tag != kPcmTag || channels < 1 || channels > 2 || rate == 0 ||
                (bits != 8 && bits != 16) || blockAlign != channels * bits / 8) {
                return none;
            }
            bytesPerSecond = rate * blockAlign;
        } else if (IsTag(chunk, "data")) {
            if (bytesPerSecond == 0) {
                return none;
            }
            return WaveInfo{end, std::uint64_t{chunkSize} * 1'000'000 / bytesPerSecond};
        }
        // Chunks start on even offsets.
        at = body + chunkSize + (chunkSize & 1);
    }
    return none;
}

}  // namespace

BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags) {
    platform::Host* host = platform::core::HostOrNull();
    platform::AudioOut* audio = host ? host->Audio() : nullptr;
    if (!audio) {
        return FALSE;
    }
    if (!sound) {
        audio->StopWave();
        return TRUE;
    }
    // Sounds are played from memory only; a name of a file or an alias finds nothing.
    const WaveInfo wave = (flags & SND_MEMORY)
                              ? InspectWave(reinterpret_cast<const std::uint8_t*>(sound))
                              : WaveInfo{};
    if (wave.size == 0) {
        audio->StopWave();
        return FALSE;
    }
    const bool loop = (flags & SND_LOOP) != 0;
    const std::uint8_t* data = reinterpret_cast<const std::uint8_t*>(sound);
    audio->PlayWave(platform::core::AtEffectsVolume(data, wave.size), wave.size, loop);
    if (!(flags & SND_ASYNC) && !loop) {
        host->SleepMicros(wave.durationMicros);
    }
    return TRUE;
}
