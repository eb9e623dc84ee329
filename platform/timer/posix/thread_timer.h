// The product's multimedia timer: one thread, started on first use, that runs every periodic timer
// on an absolute schedule (a late tick does not move the later ones). With no timer set it sleeps
// without waking.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/timer/timer_service.h"

namespace platform::midi {

class ThreadTimer : public TimerService {
public:
    ThreadTimer() = default;
    ~ThreadTimer() override;

    UINT MinPeriodMs() override { return 1; }
    UINT SetEvent(UINT periodMs, LPTIMECALLBACK callback, DWORD_PTR user, UINT kind) override;
    MMRESULT KillEvent(UINT timerId) override;

private:
    struct Event {
        UINT id;
        std::int64_t periodNs;
        std::int64_t dueNs;
        LPTIMECALLBACK callback;
        DWORD_PTR user;
        bool periodic;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::condition_variable tickDone_;
    std::vector<Event> events_;
    UINT nextId_ = 1;
    UINT running_ = 0;  // the id whose callback runs now
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace platform::midi
