// The headless host's multimedia timer: nothing runs until the test steps it, one timer period at a
// time, on the test's own thread.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/timer/public.h"

namespace platform::headless {

class VirtualTimer : public midi::TimerService {
public:
    // Installs itself as the program's timer for its lifetime.
    explicit VirtualTimer(UINT minPeriodMs = 1);
    ~VirtualTimer() override;

    UINT MinPeriodMs() override { return minPeriod_; }
    UINT SetEvent(UINT periodMs, LPTIMECALLBACK callback, DWORD_PTR user, UINT kind) override;
    MMRESULT KillEvent(UINT timerId) override;

    // Lets one minimum period pass: every timer that falls due runs. A timer set during a tick first
    // runs a whole period later.
    void Step();
    void Step(int periods) {
        for (int i = 0; i < periods; ++i) Step();
    }
    // Periods stepped so far; during a tick, the number of that tick (from 1).
    std::uint64_t Ticks() const { return ticks_; }
    std::size_t ActiveTimers() const { return events_.size(); }
    int TimersSet() const { return timersSet_; }
    // Called for each timer set while a tick runs (a song's restart), before it returns.
    std::function<void()> onSetDuringTick;

private:
    struct Event {
        UINT id;
        UINT periodMs;
        UINT remainingMs;
        LPTIMECALLBACK callback;
        DWORD_PTR user;
        bool periodic;
    };
    UINT minPeriod_;
    std::vector<Event> events_;
    UINT nextId_ = 1;
    std::uint64_t ticks_ = 0;
    int timersSet_ = 0;
    bool ticking_ = false;
};

}  // namespace platform::headless
