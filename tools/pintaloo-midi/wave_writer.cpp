/*
 * Writes a 44-byte header and then the samples, each number byte by byte from the lowest, so the
 * file is the same whatever the machine's byte order.
 */
#include "tools/pintaloo-midi/wave_writer.h"

#include <cstdio>

namespace {

void Put32(std::FILE* f, std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void Put16(std::FILE* f, std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

}  // namespace

bool WriteWave(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 bytes of header, plus the data.
    Put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 2);
    Put32(f, static_cast<std::uint32_t>(sampleRate));
    // Bytes a second: two channels of two bytes make 4 a frame, so 44100 Hz gives 176400.
    Put32(f, static_cast<std::uint32_t>(sampleRate) * 4);
    Put16(f, 4);
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, dataBytes);
    // The cast keeps the bits of a negative sample: -1 is written as FF FF.
    for (std::int16_t s : samples) Put16(f, static_cast<std::uint16_t>(s));
    return std::fclose(f) == 0;
}
