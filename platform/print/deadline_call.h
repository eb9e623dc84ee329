// A call on the print system with a deadline, made so the window thread keeps answering.
//
// A print server can accept the connection and then never answer (a hung server, a network printer's
// host gone quiet); the library's calls then wait for minutes. The call runs on a thread of its own
// while the window thread waits at most `limitMs`, showing the wait cursor and pumping the window
// system so the window is redrawn, the desktop sees it answer and the end of the session gets
// through. When the time runs out the thread is left to finish or fail on its own: its result is
// dropped, and nothing it holds is shared with the program (the library keeps its connection per
// thread). This is the only reason for the extra thread.
#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/window.h"

namespace platform::print {

// The clock the limits are measured on: the steady clock, or one a test puts in its place (null puts
// the steady clock back) to see how long a call was waited for without waiting that long.
using DeadlineClock = std::chrono::steady_clock::time_point (*)();
void SetDeadlineClockForTests(DeadlineClock clock);
std::chrono::steady_clock::time_point DeadlineNow();

// What the window thread does while it waits: pumps the window system; true when the wait should
// end now (the session is ending).
bool KeepWindowAnswering();
// The wait cursor while a call runs; the cursor before it is put back by the destructor.
class WaitCursorShown {
public:
    WaitCursorShown();
    ~WaitCursorShown();
    WaitCursorShown(const WaitCursorShown&) = delete;
    WaitCursorShown& operator=(const WaitCursorShown&) = delete;

private:
    void* previous_;
};

// The call's result, or nothing when it did not end within the limit.
template <class T>
std::optional<T> CallWithDeadline(std::function<T()> call, int limitMs) {
    struct Shared {
        std::mutex lock;
        std::condition_variable done;
        std::optional<T> result;
    };
    auto shared = std::make_shared<Shared>();
    try {
        std::thread([shared, call = std::move(call)] {
            T value = call();
            std::lock_guard<std::mutex> hold(shared->lock);
            shared->result = std::move(value);
            shared->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return std::nullopt;  // no thread to be had: as if the server had not answered
    }
    WaitCursorShown cursor;
    bool pumped = false;
    struct DropAfterPumping {
        bool& pumped;
        ~DropAfterPumping() {
            // A child clicking on while the printers are asked for must not press a button of the
            // dialog that follows.
            if (pumped) DropKeysAndClicks();
        }
    } drop{pumped};
    const auto deadline = DeadlineNow() + std::chrono::milliseconds(limitMs);
    std::unique_lock<std::mutex> hold(shared->lock);
    while (!shared->result) {
        const auto now = DeadlineNow();
        if (now >= deadline) return std::nullopt;
        shared->done.wait_for(hold, std::min<std::chrono::steady_clock::duration>(deadline - now,
                                                                                   std::chrono::milliseconds(20)));
        if (shared->result) break;
        hold.unlock();
        pumped = true;
        const bool stop = KeepWindowAnswering();
        hold.lock();
        if (stop && !shared->result) return std::nullopt;
    }
    return std::move(shared->result);
}

}  // namespace platform::print
