// Helpers shared by the drawing calls: handle checks and clipping against a context's rectangles.
#pragma once
#include <algorithm>

#include "platform/gdi/gdi_objects.h"
#include "platform/window/public.h"

namespace platform::core {

PrinterDcDeleter CurrentPrinterDcDeleter();
// The font a context uses before one is selected.
HFONT__* DefaultFont();

inline HDC__* FindDc(const void* handle) { return static_cast<HDC__*>(FindGdiObject(handle, GdiKind::Dc)); }
inline HBITMAP__* FindBitmap(const void* handle) {
    return static_cast<HBITMAP__*>(FindGdiObject(handle, GdiKind::Bitmap));
}
inline HBRUSH__* FindBrush(const void* handle) {
    return static_cast<HBRUSH__*>(FindGdiObject(handle, GdiKind::Brush));
}
inline HFONT__* FindFont(const void* handle) { return static_cast<HFONT__*>(FindGdiObject(handle, GdiKind::Font)); }

// A half-open rectangle in target pixels.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Empty() const { return right <= left || bottom <= top; }
};

inline Box Intersect(const Box& a, const Box& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

// The context's drawing surface, or null when it has none.
inline Surface* DrawSurface(HDC__* dc) {
    Surface* target = dc->target;
    if (target == nullptr || target->width <= 0 || target->height <= 0) return nullptr;
    if (target->pixels.size() < static_cast<std::size_t>(target->width) * target->height) return nullptr;
    return target;
}

// Calls draw(piece) for each part of area (target coordinates) that the context's clip rectangles
// and its surface let through. Returns whether anything was drawn.
template <typename Draw>
bool ForEachClipPiece(HDC__* dc, const Box& area, Draw draw) {
    Surface* target = DrawSurface(dc);
    if (target == nullptr) return false;
    const Box bounded = Intersect(area, Box{0, 0, target->width, target->height});
    if (bounded.Empty()) return false;
    bool drawn = false;
    for (const RECT& clip : dc->clip) {
        const Box piece = Intersect(bounded, Box{clip.left, clip.top, clip.right, clip.bottom});
        if (piece.Empty()) continue;
        draw(piece);
        drawn = true;
    }
    if (drawn && dc->onScreen) MarkScreenDrawn();
    return drawn;
}

}  // namespace platform::core

namespace platform::core {
// A new registered bitmap of the given size, all pixels 0; null when the size is unusable.
HBITMAP__* NewBitmap(int width, int height);
}  // namespace platform::core
