// What the host can learn about the display without loading any GPU driver.
#pragma once
#include <SDL.h>

#include "platform/sdl/renderer_choice.h"

namespace platform::sdl {

// The video driver, the render nodes and the X server's extensions, plus PINTALOO_RENDERER
// ("gpu" or "software"; the older PINTALOO_SOFTWARE_RENDERER=1 means software). Costs one round trip
// to the X server at most.
DisplayFacts LearnDisplayFacts(SDL_Window* window);

}  // namespace platform::sdl
