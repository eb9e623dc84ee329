/*
 * Draws frames straight into the window's surface and sends the display just the changed
 * rectangles. Open accepts a window whose surface has the right layout; from then on each Present
 * fetches the surface, lets the scaler write into it and passes on the rectangles it reports. The
 * size kept by Surface also serves to convert mouse points.
 */
#include "platform/sdl/surface_present.h"

#include <vector>

namespace platform::sdl {

bool SurfacePresenter::Open(SDL_Window* window) {
    window_ = window;
    // No surface has this size, so the first Surface call sizes the scaler, also when a window is
    // opened again.
    width_ = height_ = -1;
    if (Surface()) return true;
    window_ = nullptr;
    return false;
}

// SDL makes the window's surface anew after a resize, so it is asked for each time.
SDL_Surface* SurfacePresenter::Surface() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    // The scaler writes 32-bit 0xRRGGBB pixels as they are, so another layout is refused.
    if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0xFF0000u ||
        surface->format->Gmask != 0x00FF00u || surface->format->Bmask != 0x0000FFu)
        return nullptr;
    if (surface->w != width_ || surface->h != height_) {
        width_ = surface->w;
        height_ = surface->h;
        scaler_.Resize(width_, height_);
    }
    return surface;
}

void SurfacePresenter::Present(const std::uint32_t* pixels) {
    if (!window_) return;
    SDL_Surface* surface = Surface();
    if (!surface || SDL_LockSurface(surface) != 0) return;
    // The pitch is in bytes and the scaler takes it in pixels, hence the division by 4.
    const std::vector<PixelRect>& changed =
        scaler_.Update(pixels, static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4);
    SDL_UnlockSurface(surface);
    if (changed.empty()) return;
    std::vector<SDL_Rect> rects;
    rects.reserve(changed.size());
    for (const PixelRect& r : changed) rects.push_back({r.x, r.y, r.w, r.h});
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size()));
}

void SurfacePresenter::ToScreen(int* x, int* y) const { WindowPointToScreen(width_, height_, x, y); }

void SurfacePresenter::Redraw() {
    // Before the first frame there is nothing to draw again.
    if (!window_ || scaler_.Shown().empty()) return;
    scaler_.Invalidate();
    Present(scaler_.Shown().data());
}

}  // namespace platform::sdl
