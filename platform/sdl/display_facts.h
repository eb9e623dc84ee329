// What the host can learn about the display without loading any GPU driver.
#pragma once
#include <SDL.h>

#include "platform/sdl/renderer_choice.h"

namespace platform::sdl {

// The video driver, the render nodes and the X server's extensions, plus PINTALOO_RENDERER
// ("gpu" or "software"; the older PINTALOO_SOFTWARE_RENDERER=1 means software). Costs one round trip
// to the X server at most.
DisplayFacts LearnDisplayFacts(SDL_Window* window);

// Whether a window manager (or a Wayland compositor) runs to act on a full-screen request. Without
// one, SDL's X11 driver waits 100 ms for an answer that never comes, and a borderless window that
// covers the display is already all that full screen can be. One round trip or two.
bool WindowManagerRuns(SDL_Window* window);

// Asks an X11 window manager to add or remove the full-screen state, without waiting for its answer
// (SDL's own request waits for it). False where the window is not an X11 one.
bool SendFullScreenState(SDL_Window* window, bool on);

}  // namespace platform::sdl
