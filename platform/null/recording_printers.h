// The test host's printers: a list the test sets, documents kept instead of sent, and steps the
// test can make fail as a spooler would.
#pragma once
#include <functional>
#include <mutex>
#include <set>
#include <vector>

#include "platform/print/public.h"

namespace platform::headless {

class RecordingPrinters : public print::PrintService {
public:
    struct Entry {
        print::Printer printer;
        print::Paper paper;
    };

    // Read while the program is idle, or after it ended.
    void SetPrinters(std::vector<Entry> printers);
    void FailStep(print::Step step);
    void RefuseDelivery(bool refuse);
    // Runs on the window thread as a document is delivered, in the middle of the job: for input that
    // comes while the job runs.
    void WhileDelivering(std::function<void()> action);
    std::vector<print::Document> Documents() const;

    std::vector<print::Printer> Printers() override;
    print::Paper PaperOf(const std::string& printer) override;
    bool Deliver(const print::Document& document) override;
    bool Allows(print::Step step, const std::string& printer) override;

private:
    mutable std::mutex lock_;
    std::vector<Entry> printers_;
    std::set<print::Step> failing_;
    bool refuseDelivery_ = false;
    std::function<void()> whileDelivering_;
    std::vector<print::Document> documents_;
};

}  // namespace platform::headless
