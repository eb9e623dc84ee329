/*
 * Tells SDL to leave signals alone, then has the core install its handlers.
 */
#include "platform/sdl/sdl_signals.h"

#include <SDL.h>

#include "platform/clock/session_end.h"

namespace platform::sdl {

void InstallSessionEndSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    core::InstallSessionEndSignals();
}

}  // namespace platform::sdl
