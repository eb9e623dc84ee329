// A page's history of changes, so a fill or a Clear can be taken back and done again. Each step
// keeps only the pixels its change touched: the runs of changed pixels along the buffer, with the
// values they had before and after, each run-length coded (a fill writes one colour over areas of a
// few colours, so a full-page fill costs a few bytes per run). Steps older than the history's size
// budget are dropped first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/types.h"

enum class ChangeKind : BYTE { Fill = 1, Clear = 2 };

struct HistoryStep {
    ChangeKind kind = ChangeKind::Fill;
    std::int64_t time = 0;    // seconds since 1970 (UTC) when the change was made
    std::vector<BYTE> code;  // the changed runs and their values before and after
};

struct LoadedHistory;

class PageHistory {
public:
    // The file of each of the 26 pages stays under this, so all of them stay under 20 MB.
    static constexpr std::size_t kMaxFileBytes = 750'000;
    // More steps than a parent would look through; far more than the 30 a page keeps at least.
    static constexpr std::size_t kMaxSteps = 100;

    explicit PageHistory(std::size_t pixelCount = 0) : pixelCount_(pixelCount) {}

    // Forgets every step, for a page of pixelCount pixels.
    void Reset(std::size_t pixelCount);
    // Adds the change from before to after (both PixelCount() bytes) as the newest step, dropping the
    // steps that were undone. A change that changed nothing adds nothing: false.
    bool Record(ChangeKind kind, std::int64_t time, const BYTE* before, const BYTE* after);

    bool CanUndo() const { return applied_ > 0; }
    bool CanRedo() const { return applied_ < steps_.size(); }
    // Takes the newest applied step back out of pixels; false when there is none.
    bool Undo(BYTE* pixels);
    // Applies the oldest undone step to pixels again; false when there is none.
    bool Redo(BYTE* pixels);

    std::size_t PixelCount() const { return pixelCount_; }
    // Steps kept, oldest first; the first Applied() of them are in the page.
    std::size_t Steps() const { return steps_.size(); }
    std::size_t Applied() const { return applied_; }
    const HistoryStep& Step(std::size_t index) const { return steps_[index]; }
    // The size of the history's file.
    std::size_t FileBytes() const;

    // The file: the history and the hash of the page it belongs to, as it stands at Applied().
    std::vector<BYTE> Serialize(std::uint64_t pageHash) const;
    // A history read back from its file, for a page of pixelCount pixels; nothing, with the reason,
    // when the file is damaged, cut short or of another page size.
    static LoadedHistory Parse(const BYTE* data, std::size_t size, std::size_t pixelCount);

private:
    // The file's fixed parts: its header, each step's header and the closing checksum.
    static constexpr std::size_t kHeaderBytes = 4 + 2 + 2 + 4 + 8 + 4 + 4;
    static constexpr std::size_t kStepHeaderBytes = 1 + 8 + 4;
    static constexpr std::size_t kChecksumBytes = 8;

    void KeepWithinBudget();

    std::size_t pixelCount_;
    std::vector<HistoryStep> steps_;
    std::size_t applied_ = 0;
    std::size_t codeBytes_ = 0;  // of every step's code together
};

struct LoadedHistory {
    std::optional<PageHistory> history;
    std::uint64_t pageHash = 0;  // of the page the history was saved with
    std::string refusal;         // why there is no history
};

// The hash a history keeps of its page's pixels, so a page replaced from outside is told apart.
std::uint64_t PagePixelHash(const BYTE* pixels, std::size_t count);
