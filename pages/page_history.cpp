/*
 * Keeps the steps oldest first in one list that applied_ splits: steps below that index are in the
 * page, the rest have been undone. Undo and redo move the split by one and write one side of a
 * step into the caller's pixels, which must be in the state the split describes. codeBytes_
 * follows each change of the list, so the file size is known without walking it.
 */
#include "pages/page_history.h"

#include "pages/history_step_code.h"

void PageHistory::Reset(std::size_t pixelCount) {
    pixelCount_ = pixelCount;
    steps_.clear();
    applied_ = 0;
    codeBytes_ = 0;
}

bool PageHistory::Record(ChangeKind kind, std::int64_t time, const BYTE* before, const BYTE* after) {
    std::vector<BYTE> code = EncodeChange(before, after, pixelCount_);
    if (code.empty()) return false;
    // Undone steps start from pixels that this change has replaced, so they could not be redone
    // correctly after it.
    while (steps_.size() > applied_) {
        codeBytes_ -= steps_.back().code.size();
        steps_.pop_back();
    }
    codeBytes_ += code.size();
    steps_.push_back(HistoryStep{kind, time, std::move(code)});
    ++applied_;
    KeepWithinBudget();
    return true;
}

void PageHistory::KeepWithinBudget() {
    std::size_t drop = 0;
    std::size_t bytes = FileBytes();
    // With 101 small steps drop stops at 1, and applied_ goes from 101 to 100. A single step over
    // the byte budget is dropped too, leaving the list empty.
    while (drop < steps_.size() && (bytes > kMaxFileBytes || steps_.size() - drop > kMaxSteps)) {
        bytes -= kStepHeaderBytes + steps_[drop].code.size();
        codeBytes_ -= steps_[drop].code.size();
        ++drop;
    }
    if (drop == 0) return;
    steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(drop));
    applied_ = applied_ > drop ? applied_ - drop : 0;
}

bool PageHistory::Undo(BYTE* pixels) {
    if (!CanUndo()) return false;
    // applied_ is a count, so the newest applied step is one below it; Redo uses the index before
    // raising it.
    --applied_;
    ApplyChange(steps_[applied_].code, ChangeSide::Before, pixels);
    return true;
}

bool PageHistory::Redo(BYTE* pixels) {
    if (!CanRedo()) return false;
    ApplyChange(steps_[applied_].code, ChangeSide::After, pixels);
    ++applied_;
    return true;
}

std::size_t PageHistory::FileBytes() const {
    return kHeaderBytes + steps_.size() * kStepHeaderBytes + codeBytes_ + kChecksumBytes;
}

std::uint64_t PagePixelHash(const BYTE* pixels, std::size_t count) {
    // FNV-1a: enough to tell a page replaced from outside from the one the history was kept with.
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < count; ++i) hash = (hash ^ pixels[i]) * 1099511628211ull;
    return hash;
}
