/*
 * Answers print-service calls from state a test sets beforehand, and keeps accepted documents in
 * memory. One mutex guards all of that state, and lists are returned as copies, so callers never
 * hold references into it.
 */
#include "platform/null/recording_printers.h"

#include "platform/error.h"
#include "platform/print/public.h"

namespace platform::headless {

void RecordingPrinters::SetPrinters(std::vector<Entry> printers) {
    std::lock_guard guard(lock_);
    printers_ = std::move(printers);
}

void RecordingPrinters::FailStep(print::Step step) {
    std::lock_guard guard(lock_);
    // Failing steps add up and are never removed, so a step once failed stays failed for this
    // object's lifetime.
    failing_.insert(step);
}

void RecordingPrinters::RefuseDelivery(bool refuse) {
    std::lock_guard guard(lock_);
    refuseDelivery_ = refuse;
}

std::vector<print::Document> RecordingPrinters::Documents() const {
    std::lock_guard guard(lock_);
    return documents_;
}

std::vector<print::Printer> RecordingPrinters::Printers() {
    std::lock_guard guard(lock_);
    std::vector<print::Printer> printers;
    for (const Entry& entry : printers_) printers.push_back(entry.printer);
    return printers;
}

print::Paper RecordingPrinters::PaperOf(const std::string& printer) {
    std::lock_guard guard(lock_);
    for (const Entry& entry : printers_)
        if (entry.printer.name == printer) return entry.paper;
    return print::LocalePaper();
}

void RecordingPrinters::WhileDelivering(std::function<void()> action) {
    std::lock_guard guard(lock_);
    whileDelivering_ = std::move(action);
}

bool RecordingPrinters::Deliver(const print::Document& document) {
    std::function<void()> action;
    {
        // Copied out so the action runs unlocked: it may call back into this object, and
        // std::mutex is not recursive.
        std::lock_guard guard(lock_);
        action = whileDelivering_;
    }
    if (action) action();
    std::lock_guard guard(lock_);
    // Checked after the action, so a RefuseDelivery(true) made inside it already refuses this
    // document.
    if (refuseDelivery_) {
        SetLastError(ERROR_WRITE_FAULT);
        return false;
    }
    documents_.push_back(document);
    return true;
}

bool RecordingPrinters::Allows(print::Step step, const std::string& printer) {
    std::lock_guard guard(lock_);
    // The printer's name plays no part: a failing step fails on all of them.
    if (failing_.count(step) == 0) return true;
    SetLastError(ERROR_WRITE_FAULT);
    return false;
}

}  // namespace platform::headless
