// The periodic timer in the browser: the program's timers run on the page's thread, from one
// heartbeat the page keeps while a timer is set. Each heartbeat runs every tick that has come due,
// each stamped with its own due time, so the music's onsets keep their places however late the
// browser's timer runs (a hidden tab's timers run only once a second).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/timer/timer_service.h"

namespace platform::web {

class WebTimer : public platform::midi::TimerService {
public:
    UINT MinPeriodMs() override { return 1; }
    UINT SetEvent(UINT periodMs, LPTIMECALLBACK callback, DWORD_PTR user, UINT kind) override;
    MMRESULT KillEvent(UINT timerId) override;

    // Runs the ticks due by nowUs (the page's heartbeat calls it).
    void RunDue(std::int64_t nowUs);
    // While a tick runs: when it was due, in microseconds of the page's clock; -1 elsewhere.
    static std::int64_t TickDueMicros();

private:
    struct Event {
        UINT id;
        std::int64_t periodUs;
        std::int64_t dueUs;
        LPTIMECALLBACK callback;
        DWORD_PTR user;
        bool periodic;
    };
    std::vector<Event> events_;
    UINT nextId_ = 1;
};

WebTimer& TheWebTimer();

}  // namespace platform::web
