// Losing the display (the X server gone, the X connection killed, the Wayland compositor gone) must
// not cost the child's picture: the page is in memory and saving it needs no display. The program's
// end-of-session save runs as it does for a signal, then the process ends with 0.
//
// Xlib ends the process when its I/O error handler returns, so the handler never returns: it saves
// and ends there. The save runs with a stand-in host that touches no display, so nothing of it calls
// back into the dead connection. A non-fatal X error (a request on a window that another client
// destroyed) is logged and the program goes on.
#pragma once
#include <SDL.h>

#include "platform/core/host.h"

namespace platform::sdl {

// After the window is made, on the window thread. `host` lends its sound channel to the save.
void WatchDisplayLoss(SDL_Window* window, Host& host);
// On SDL_QUIT: true when the quit came from a broken display connection rather than a close request.
bool DisplayConnectionLost(SDL_Window* window);
// On an SDL system event: true when it says the program's own window was destroyed by another client.
bool WindowDestroyedUnderUs(SDL_Window* window, const SDL_Event& event);
// Saves as the end of a session does, with no display, and ends the process with exit code 0.
// Window thread only.
[[noreturn]] void EndForLostDisplay(const char* why);

}  // namespace platform::sdl
