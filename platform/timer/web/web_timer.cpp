#include "platform/timer/web/web_timer.h"

#include <emscripten.h>

#include <algorithm>

EM_JS(void, pintaloo_js_heartbeat, (int on), { Module.pintaloo.heartbeat(on !== 0); });

namespace platform::web {
namespace {

std::int64_t runningDueUs = -1;
// A tab that was hidden for minutes would otherwise run minutes of ticks at once.
constexpr std::int64_t kMaxCatchUpUs = 2'000'000;

std::int64_t NowUs() { return static_cast<std::int64_t>(emscripten_get_now() * 1000.0); }

}  // namespace

WebTimer& TheWebTimer() {
    static WebTimer* timer = new WebTimer;  // never destroyed: a static's destructor may still kill a timer
    return *timer;
}

std::int64_t WebTimer::TickDueMicros() { return runningDueUs; }

UINT WebTimer::SetEvent(UINT periodMs, LPTIMECALLBACK callback, DWORD_PTR user, UINT kind) {
    if (!callback || periodMs == 0) return 0;
    const std::int64_t period = std::int64_t(periodMs) * 1000;
    const UINT id = nextId_++;
    // A timer set from a tick (a song's restart) keeps that tick's schedule, however late it ran.
    const std::int64_t from = runningDueUs >= 0 ? runningDueUs : NowUs();
    events_.push_back(Event{id, period, from + period, callback, user, (kind & TIME_PERIODIC) != 0});
    pintaloo_js_heartbeat(1);
    return id;
}

MMRESULT WebTimer::KillEvent(UINT timerId) {
    auto it = std::find_if(events_.begin(), events_.end(), [&](const Event& e) { return e.id == timerId; });
    if (it == events_.end()) return TIMERR_NOCANDO;
    events_.erase(it);
    if (events_.empty()) pintaloo_js_heartbeat(0);
    return TIMERR_NOERROR;
}

void WebTimer::Hold(bool held) {
    if (held_ && !held) {
        const std::int64_t now = NowUs();
        for (Event& e : events_) e.dueUs = now + e.periodUs;
    }
    held_ = held;
}

void WebTimer::RunDue(std::int64_t nowUs) {
    while (!held_) {
        // The earliest due event first; a callback may set or kill timers, so look again each time.
        auto it = std::min_element(events_.begin(), events_.end(),
                                   [](const Event& a, const Event& b) { return a.dueUs < b.dueUs; });
        if (it == events_.end() || it->dueUs > nowUs) break;
        if (nowUs - it->dueUs > kMaxCatchUpUs) it->dueUs = nowUs - kMaxCatchUpUs;
        Event e = *it;
        if (e.periodic) it->dueUs += e.periodUs;
        else events_.erase(it);
        runningDueUs = e.dueUs;
        e.callback(e.id, 0, e.user, 0, 0);
        runningDueUs = -1;
    }
    if (events_.empty()) pintaloo_js_heartbeat(0);
}

}  // namespace platform::web

extern "C" EMSCRIPTEN_KEEPALIVE void pintaloo_timer_hold(int held) { platform::web::TheWebTimer().Hold(held != 0); }

extern "C" EMSCRIPTEN_KEEPALIVE void pintaloo_timer_heartbeat() {
    platform::web::TheWebTimer().RunDue(static_cast<std::int64_t>(emscripten_get_now() * 1000.0));
}
