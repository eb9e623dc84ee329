// Builds small RIFF WAVE files in memory, whole or damaged in one chosen way.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Assembles a WAVE file in a byte vector from the fields of a WaveLayout. MakeWave builds the fmt
// and data chunks separately, joins the requested ones in the requested order behind the RIFF
// header and fills in the RIFF size last. The defaults give a well-formed 16-bit mono PCM file,
// and a test changes single fields to bend a header value or to omit, move or add a chunk. The Put
// helpers append numbers low byte first, whatever the host's byte order.
struct WaveLayout {
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    std::uint32_t frames = 441;
    std::uint32_t fmtSize = 16;
    int blockAlignDelta = 0;
    bool withFmt = true;
    bool dataBeforeFmt = false;
    bool withData = true;
    std::string extraChunkBeforeFmt;  // body of a "LIST" chunk; an odd length needs a pad byte
};

inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

inline void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

inline std::vector<std::uint8_t> MakeWave(const WaveLayout& layout = {}) {
    std::vector<std::uint8_t> fmt;
    PutTag(fmt, "fmt ");
    Put32(fmt, layout.fmtSize);
    Put16(fmt, layout.formatTag);
    Put16(fmt, layout.channels);
    Put32(fmt, layout.rate);
    // Mono 16-bit gives 1 * 16 / 8 = 2. A delta also shifts the byte rate below, since that is
    // computed from this value.
    const int blockAlign = layout.channels * layout.bits / 8 + layout.blockAlignDelta;
    Put32(fmt, layout.rate * static_cast<std::uint32_t>(blockAlign));
    Put16(fmt, static_cast<std::uint16_t>(blockAlign));
    Put16(fmt, layout.bits);
    // The fields above take 24 bytes with the chunk header, so a fmtSize of 16 keeps them as they
    // are, 18 adds two zero bytes and 14 cuts off the bit depth.
    fmt.resize(8 + layout.fmtSize, 0);

    std::vector<std::uint8_t> data;
    PutTag(data, "data");
    const std::uint32_t bytes = layout.frames * layout.channels * layout.bits / 8;
    Put32(data, bytes);
    // A square wave, loud from the first sample.
    for (std::uint32_t i = 0; i < bytes; ++i) {
        // The level flips every 64 bytes, which is 32 samples at 16 bits. There the odd byte is
        // the high one, so the first sample is 0x4000.
        const bool high = (i / 64) % 2 == 0;
        data.push_back(layout.bits == 8 ? (high ? 0xE0 : 0x20) : (i % 2 ? (high ? 0x40 : 0xC0) : 0));
    }

    std::vector<std::uint8_t> out;
    PutTag(out, "RIFF");
    Put32(out, 0);
    PutTag(out, "WAVE");
    if (!layout.extraChunkBeforeFmt.empty()) {
        PutTag(out, "LIST");
        Put32(out, static_cast<std::uint32_t>(layout.extraChunkBeforeFmt.size()));
        out.insert(out.end(), layout.extraChunkBeforeFmt.begin(), layout.extraChunkBeforeFmt.end());
        // The pad keeps the next chunk at an even offset and is not counted in the size written
        // above.
        if (layout.extraChunkBeforeFmt.size() % 2) {
            out.push_back(0);
        }
    }
    if (layout.withData && layout.dataBeforeFmt) {
        out.insert(out.end(), data.begin(), data.end());
    }
    if (layout.withFmt) {
        out.insert(out.end(), fmt.begin(), fmt.end());
    }
    if (layout.withData && !layout.dataBeforeFmt) {
        out.insert(out.end(), data.begin(), data.end());
    }
    // The size leaves out the tag and the size field itself. The default file has 12 + 24 + 890 =
    // 926 bytes, so 918 replaces the zero put in earlier.
    const auto riffSize = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) {
        out[4 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
    }
    return out;
}
