/*
 * Packs an RGB picture into a complete PNG in memory. EncodePng filters the rows into one buffer,
 * Deflate turns that buffer into a zlib stream, and PutChunk frames each part with its length and
 * checksum. BitWriter sits between Deflate and the output bytes, gathering codes of uneven length
 * into whole bytes. Whole bytes may follow the bit stream only after a Flush, which is why Deflate
 * flushes before it appends its checksum.
 */
#include "tools/pintaloo-page/png_encoder.h"

#include <array>
#include <cstddef>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Table-driven CRC with the reflected polynomial, one byte per step. The inversion on entry undoes
// the one on exit, so passing an earlier result as crc continues it over further data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(const Bytes& data) {
    std::uint32_t a = 1, b = 0;
    // Both sums stay below 65521, so neither addition can overflow and b fits the upper 16 bits of
    // the result.
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void PutBig32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts data alone, while the checksum covers the type and the data but not the
// length. Exactly four characters of type are read.
void PutChunk(Bytes& png, const char* type, const Bytes& data) {
    PutBig32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBig32(png, Crc32(png.data() + start, png.size() - start));
}

// Deflate's bits, first bit lowest.
class BitWriter {
public:
    // Keeps a reference, so out must outlive the writer, and nothing else may append to it while a
    // byte is still partly filled.
    explicit BitWriter(Bytes& out) : out_(out) {}
    void Put(std::uint32_t bits, int count) {
        for (int i = 0; i < count; ++i) PutBit((bits >> i) & 1);
    }
    // A Huffman code goes highest bit first.
    void PutCode(std::uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) PutBit((code >> i) & 1);
    }
    // Pads a partly filled byte with zero bits; on a byte boundary it adds nothing. PutBit also
    // calls it for each full byte.
    void Flush() {
        if (used_) out_.push_back(current_);
        current_ = 0;
        used_ = 0;
    }

private:
    void PutBit(std::uint32_t bit) {
        current_ = static_cast<std::uint8_t>(current_ | (bit << used_));
        if (++used_ == 8) Flush();
    }
    Bytes& out_;
    std::uint8_t current_ = 0;
    int used_ = 0;
};

// The fixed literal/length code of symbol (0-287).
void PutSymbol(BitWriter& bits, int symbol) {
    // For example, 65 becomes 0x71 in 8 bits, 144 becomes 0x190 in 9 bits, and 256, the end of the
    // block, becomes seven zero bits.
    if (symbol < 144) bits.PutCode(0x30 + symbol, 8);
    else if (symbol < 256) bits.PutCode(0x190 + symbol - 144, 9);
    else if (symbol < 280) bits.PutCode(symbol - 256, 7);
    else bits.PutCode(0xC0 + symbol - 280, 8);
}

constexpr int kLengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

// A repeat of length bytes (3-258) from distance bytes back (1-4, whose codes carry no extra bits).
void PutRepeat(BitWriter& bits, int length, int distance) {
    // Searching from the top gives 258 its own code without extra bits. Length 20 stops at code 12
    // (base 19), so it is written as symbol 269 and then 1 in two extra bits. A length under 3
    // would run off the front of the table.
    int code = 28;
    while (kLengthBase[code] > length) --code;
    PutSymbol(bits, 257 + code);
    bits.Put(static_cast<std::uint32_t>(length - kLengthBase[code]), kLengthExtra[code]);
    bits.PutCode(static_cast<std::uint32_t>(distance - 1), 5);
}

Bytes Deflate(const Bytes& data) {
    Bytes out = {0x78, 0x01};  // deflate, 32 KB window, no dictionary
    BitWriter bits(out);
    bits.Put(1, 1);  // the last block
    bits.Put(1, 2);  // with the fixed codes
    std::size_t i = 0;
    while (i < data.size()) {
        int best = 0;
        int bestDistance = 0;
        // A match may run past its own distance, because the decoder copies byte by byte: ten
        // equal bytes at the start become one literal and a repeat of 9 from distance 1.
        for (int distance : {1, 3}) {
            if (i < static_cast<std::size_t>(distance)) continue;
            int length = 0;
            while (length < 258 && i + length < data.size() && data[i + length] == data[i + length - distance]) ++length;
            if (length > best) {
                best = length;
                bestDistance = distance;
            }
        }
        if (best >= 3) {
            PutRepeat(bits, best, bestDistance);
            i += static_cast<std::size_t>(best);
        } else {
            PutSymbol(bits, data[i]);
            ++i;
        }
    }
    // The end-of-block symbol is needed even for empty data. The checksum that follows starts on a
    // byte boundary and covers the unpacked bytes.
    PutSymbol(bits, 256);
    bits.Flush();
    PutBig32(out, Adler32(data));
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgb, int width, int height) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    // Each row as its difference from the row above (filter "up"): a row like the one above is zeros.
    Bytes filtered;
    filtered.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        filtered.push_back(2);
        const std::uint8_t* row = rgb.data() + rowBytes * static_cast<std::size_t>(y);
        // The row above the first counts as zeros. Differences wrap modulo 256, so 5 below 10 is
        // stored as 251.
        for (std::size_t x = 0; x < rowBytes; ++x)
            filtered.push_back(static_cast<std::uint8_t>(row[x] - (y > 0 ? row[x - rowBytes] : 0)));
    }
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBig32(header, static_cast<std::uint32_t>(width));
    PutBig32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits per sample, RGB, deflate, filtered rows, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", Deflate(filtered));
    PutChunk(png, "IEND", {});
    return png;
}
