// Scales the 1024 x 768 screen into a buffer of the window's size, proportions kept and centred on
// black, and redoes only the parts whose pixels changed since the frame before: during a fill only
// the band of the page that the fill reached is scaled and sent to the display. At 3840 x 2160 a
// whole frame is 33 MB to scale and send, which takes longer than a step of the animation's clock.
//
// The filter is bilinear with 1/256 weights, the same for a part as for a whole frame, so a screen
// built from many partial updates equals one scaled at once.
#pragma once
#include <cstdint>
#include <vector>

namespace platform::sdl {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

// Where the screen lands in a target of the given size (the largest proportional fit, centred).
PixelRect ScreenPlacement(int targetWidth, int targetHeight);

// A point of such a target to the screen's coordinates (outside the screen's area it lies beyond
// 0..1023 or 0..767; the caller clamps). Unchanged for a target without an area.
void WindowPointToScreen(int targetWidth, int targetHeight, int* x, int* y);

class ScreenScaler {
public:
    // A new target size; the next Update draws all of it, bars included.
    void Resize(int width, int height);
    // Forgets the target's contents, so the next Update draws all of it (after it was lost).
    void Invalidate() { whole_ = true; }
    // The frame last brought to the target (empty before the first).
    const std::vector<std::uint32_t>& Shown() const { return shown_; }
    // Brings `target` (pitch in pixels, 32-bit 0x00RRGGBB) up to `frame` (the screen's pixels) and
    // returns the target rectangles it changed: none when the frame is the one shown.
    const std::vector<PixelRect>& Update(const std::uint32_t* frame, std::uint32_t* target, int pitch);

private:
    struct Tap {
        int from;            // first source pixel; the second is the next one (or this one at the edge)
        std::uint32_t next;  // weight of the second, 0..256
    };
    void ScaleRows(int dx0, int dx1, int dy0, int dy1, const std::uint32_t* frame, std::uint32_t* target, int pitch);

    int width_ = 0, height_ = 0;
    PixelRect placed_;
    std::vector<Tap> columns_, rows_;  // per target pixel of the placed area
    std::vector<std::uint32_t> shown_;
    std::vector<std::uint32_t> blended_;  // one source row blended between two, reused
    std::vector<PixelRect> changed_;
    bool whole_ = true;
};

}  // namespace platform::sdl
