// The history's file: "PGHI", the format (1), the page's pixel count and hash, the steps and which
// of them are applied, each step's kind, time and code, and a checksum over all of it. Numbers are
// little-endian.
#include <cstring>

#include "pages/history_step_code.h"
#include "pages/page_history.h"

namespace {

constexpr char kMagic[4] = {'P', 'G', 'H', 'I'};
constexpr std::uint16_t kFormat = 1;

// Shifting makes the byte order independent of the machine: 0x0102 as two bytes goes out as 02,
// 01. A negative time wraps to unsigned here and is turned back by the cast in Get.
template <typename T>
void Put(std::vector<BYTE>& out, T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<BYTE>(static_cast<std::uint64_t>(value) >> (8 * i)));
}

std::uint64_t Checksum(const BYTE* data, std::size_t size) { return PagePixelHash(data, size); }

// A cursor over bytes it does not own, so they must outlive it. at_ never passes size_, which
// keeps size_ - at_ from wrapping, and a failed read moves nothing and leaves its target as it
// was.
class FileReader {
public:
    FileReader(const BYTE* data, std::size_t size) : data_(data), size_(size) {}
    template <typename T>
    bool Get(T& value) {
        if (size_ - at_ < sizeof(T)) return false;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::uint64_t>(data_[at_ + i]) << (8 * i);
        at_ += sizeof(T);
        value = static_cast<T>(v);
        return true;
    }
    bool Bytes(std::vector<BYTE>& out, std::size_t count) {
        // Compared with what is left, not as at_ + count, which could overflow. It also stops a
        // false length before anything is allocated for it.
        if (size_ - at_ < count) return false;
        out.assign(data_ + at_, data_ + at_ + count);
        at_ += count;
        return true;
    }
    std::size_t Left() const { return size_ - at_; }

private:
    const BYTE* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// The history stays unset, which is how a caller tells a refusal from a history without steps.
LoadedHistory Refused(const char* why) {
    LoadedHistory loaded;
    loaded.refusal = why;
    return loaded;
}

}  // namespace

// The order and widths of the fields must match the reads in Parse, and FileBytes() must count the
// same fixed parts.
std::vector<BYTE> PageHistory::Serialize(std::uint64_t pageHash) const {
    std::vector<BYTE> out;
    out.reserve(FileBytes());
    out.insert(out.end(), kMagic, kMagic + 4);
    Put<std::uint16_t>(out, kFormat);
    // Reserved: Parse reads past these two bytes without looking at their value.
    Put<std::uint16_t>(out, 0);
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(pixelCount_));
    Put<std::uint64_t>(out, pageHash);
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(steps_.size()));
    Put<std::uint32_t>(out, static_cast<std::uint32_t>(applied_));
    for (const HistoryStep& step : steps_) {
        Put<std::uint8_t>(out, static_cast<std::uint8_t>(step.kind));
        Put<std::int64_t>(out, step.time);
        Put<std::uint32_t>(out, static_cast<std::uint32_t>(step.code.size()));
        out.insert(out.end(), step.code.begin(), step.code.end());
    }
    // The checksum is computed before Put appends it, so it covers everything ahead of itself, the
    // magic included.
    Put<std::uint64_t>(out, Checksum(out.data(), out.size()));
    return out;
}

LoadedHistory PageHistory::Parse(const BYTE* data, std::size_t size, std::size_t pixelCount) {
    if (size < 4 || std::memcmp(data, kMagic, 4) != 0) return Refused("not a page history");
    // Keeps the checksum's start from falling inside the magic: 12 bytes is the least that passes,
    // and such a file then fails at the first field.
    if (size < 4 + kChecksumBytes) return Refused("cut short");
    std::uint64_t stored = 0;
    FileReader tail(data + size - kChecksumBytes, kChecksumBytes);
    tail.Get(stored);
    if (stored != Checksum(data, size - kChecksumBytes)) return Refused("damaged (its checksum does not match)");

    // This window leaves out the magic and the checksum, so nothing may be left in it after the
    // last step.
    FileReader in(data + 4, size - 4 - kChecksumBytes);
    std::uint16_t format = 0;
    std::uint16_t reserved = 0;
    std::uint32_t pixels = 0;
    std::uint64_t pageHash = 0;
    std::uint32_t stepCount = 0;
    std::uint32_t applied = 0;
    if (!in.Get(format) || !in.Get(reserved) || !in.Get(pixels) || !in.Get(pageHash) || !in.Get(stepCount) ||
        !in.Get(applied))
        return Refused("cut short");
    if (format != kFormat) return Refused("of another format");
    if (pixels != pixelCount) return Refused("of another page size");
    // Undo reads the step at applied - 1, so a count above the number of steps would index past
    // the list.
    if (stepCount > kMaxSteps || applied > stepCount) return Refused("damaged (step count)");

    PageHistory history(pixelCount);
    for (std::uint32_t i = 0; i < stepCount; ++i) {
        std::uint8_t kind = 0;
        HistoryStep step;
        std::uint32_t codeSize = 0;
        if (!in.Get(kind) || !in.Get(step.time) || !in.Get(codeSize) || !in.Bytes(step.code, codeSize))
            return Refused("cut short");
        if (kind != static_cast<std::uint8_t>(ChangeKind::Fill) && kind != static_cast<std::uint8_t>(ChangeKind::Clear))
            return Refused("damaged (a step of unknown kind)");
        // ApplyChange relies on this check having been made, so it must come before the step can
        // reach Undo or Redo.
        if (!IsValidChange(step.code, pixelCount)) return Refused("damaged (a step outside the page)");
        step.kind = static_cast<ChangeKind>(kind);
        // Steps are added directly because Record needs the pixels before and after, which the
        // file does not hold; the byte total therefore has to be kept up here.
        history.codeBytes_ += step.code.size();
        history.steps_.push_back(std::move(step));
    }
    if (in.Left() != 0) return Refused("damaged (bytes after the last step)");
    history.applied_ = applied;
    LoadedHistory loaded;
    loaded.history = std::move(history);
    loaded.pageHash = pageHash;
    return loaded;
}
