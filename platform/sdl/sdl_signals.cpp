#include "platform/sdl/sdl_signals.h"

#include <SDL.h>
#include <semaphore.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "platform/clock/public.h"
#include "platform/core/host.h"

namespace platform::sdl {
namespace {

sem_t signalled;

void PostWake() { sem_post(&signalled); }  // safe in a signal handler

}  // namespace

void InstallSessionEndSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sem_init(&signalled, 0, 0) != 0) {
        // Without the thread the signal is still seen at the window thread's next event.
        core::InstallSessionEndSignals();
        return;
    }
    // Never ends: it sleeps in sem_wait until a signal, then wakes the window thread, which turns the
    // flag into WM_ENDSESSION.
    try {
        std::thread([] {
            for (;;) {
                if (sem_wait(&signalled) == 0) core::WakeHost();
                else if (errno != EINTR) return;
            }
        }).detach();
    } catch (const std::system_error&) {
        core::InstallSessionEndSignals();
        return;
    }
    core::InstallSessionEndSignals(PostWake);
}

}  // namespace platform::sdl
