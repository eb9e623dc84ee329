// Synthesises the 38 sound effects as RIFF WAVE files.
#pragma once
#include <cstdint>
#include <vector>

namespace resgen {

// The WAVE file of sound number 1 to 38.
std::vector<std::uint8_t> MakeSound(int number);

// A RIFF WAVE file, PCM mono 22050 Hz, from samples in -1..1.
std::vector<std::uint8_t> EncodeWave(const std::vector<float>& samples, int bits);

}  // namespace resgen
