// Writes 16-bit stereo PCM as a WAVE file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// samples: interleaved left, right. False when the file cannot be written.
bool WriteWave(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate);
