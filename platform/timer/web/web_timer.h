// The periodic timer in the browser: the program's timers run on the page's thread, from one
// heartbeat the page keeps while a timer is set. Each heartbeat runs every tick that has come due,
// each stamped with its own due time, so the music's onsets keep their places however late the
// browser's timer runs (a hidden tab's timers run only once a second). The timers serve the music
// alone, and they are held while the page has no sound to give it (before the first gesture, until
// the SoundFont is in, while the audio rests): the song then starts from its beginning when the sound
// does, instead of playing its opening into silence.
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
    // Held: no tick runs; on release every timer's schedule starts afresh from that moment.
    void Hold(bool held);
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
    bool held_ = true;  // the page releases it once its audio plays
};

WebTimer& TheWebTimer();

}  // namespace platform::web
