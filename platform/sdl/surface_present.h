// The software path on a video driver with a framebuffer of its own (X11): the host scales the
// screen itself into the window's surface and sends the display only the rectangles that changed.
// SDL's software renderer would clear, scale and send the whole window every frame.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "platform/sdl/screen_scaler.h"

namespace platform::sdl {

class SurfacePresenter {
public:
    // False when the window has no 32-bit surface of the screen's pixel layout to draw into.
    bool Open(SDL_Window* window);
    void Close() { window_ = nullptr; }
    bool Active() const { return window_ != nullptr; }
    void Present(const std::uint32_t* pixels);
    // A point of the window to the screen's own coordinates (SDL does this for its renderers).
    void ToScreen(int* x, int* y) const;
    // Draws the whole window again from the frame last shown (after an expose or a resize).
    void Redraw();

private:
    SDL_Surface* Surface();

    SDL_Window* window_ = nullptr;
    int width_ = -1, height_ = -1;
    ScreenScaler scaler_;
};

}  // namespace platform::sdl
