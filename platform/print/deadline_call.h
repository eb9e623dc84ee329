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
#include <new>
#include <optional>
#include <system_error>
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

// Why a call gave no result. Each is told apart: a machine short of memory is not a silent server.
enum class NoAnswer {
    TimedOut,      // the limit passed, or the session is ending
    NoThread,      // the thread for the call could not be started
    OutOfMemory,   // the call (or the wait) ran out of memory
};

// The call's result, or nothing, with the reason in *why when it is given.
template <class T>
std::optional<T> CallWithDeadline(std::function<T()> call, int limitMs, NoAnswer* why = nullptr) {
    struct Shared {
        std::mutex lock;
        std::condition_variable done;
        std::optional<T> result;
        bool failed = false;
    };
    const auto missed = [why](NoAnswer reason) -> std::optional<T> {
        if (why != nullptr) *why = reason;
        return std::nullopt;
    };
    std::shared_ptr<Shared> shared;
    try {
        shared = std::make_shared<Shared>();
        std::thread([shared, call = std::move(call)] {
            std::optional<T> value;
            try {
                value = call();
            } catch (const std::bad_alloc&) {
            }
            std::lock_guard<std::mutex> hold(shared->lock);
            if (value) shared->result = std::move(value);
            else shared->failed = true;
            shared->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return missed(NoAnswer::NoThread);
    } catch (const std::bad_alloc&) {
        return missed(NoAnswer::OutOfMemory);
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
        if (shared->failed) return missed(NoAnswer::OutOfMemory);
        const auto now = DeadlineNow();
        if (now >= deadline) return missed(NoAnswer::TimedOut);
        shared->done.wait_for(hold, std::min<std::chrono::steady_clock::duration>(deadline - now,
                                                                                   std::chrono::milliseconds(20)));
        if (shared->result || shared->failed) continue;
        hold.unlock();
        pumped = true;
        const bool stop = KeepWindowAnswering();
        hold.lock();
        if (stop && !shared->result) return missed(NoAnswer::TimedOut);
    }
    return std::move(shared->result);
}

}  // namespace platform::print
