// The effects volume set by waveOutSetVolume, applied to a WAVE before it plays.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::core {

// wave: a checked PCM WAVE of size bytes. At full volume the same data; otherwise a copy with its
// samples scaled, kept for as long as the program runs (the output may still be playing it).
const std::uint8_t* AtEffectsVolume(const std::uint8_t* wave, std::size_t size);

}  // namespace platform::core
