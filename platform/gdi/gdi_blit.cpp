// BitBlt: plain copies between surfaces, clipped to the source surface and the destination's clip.
#include <cstring>
#include <vector>

#include "platform/gdi/gdi_draw.h"

using namespace platform::core;

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
    HDC__* to = FindDc(dest);
    HDC__* from = FindDc(src);
    if (to == nullptr || from == nullptr || rop != SRCCOPY || width < 0 || height < 0) return FALSE;
    // A fresh memory context holds only its placeholder bitmap: there is nothing to copy.
    if (from->type == HDC__::Type::Memory && from->selected == from->defaultBitmap) return TRUE;
    const Surface* source = DrawSurface(from);
    if (source == nullptr || DrawSurface(to) == nullptr) return TRUE;

    const int left = x + to->originX;
    const int top = y + to->originY;
    // Target point p takes source point p + shift.
    const int shiftX = srcX + from->originX - left;
    const int shiftY = srcY + from->originY - top;
    Box area{left, top, left + width, top + height};
    area = Intersect(area, Box{-shiftX, -shiftY, source->width - shiftX, source->height - shiftY});
    if (area.Empty()) return TRUE;

    // Copying within one surface reads from a snapshot so overlapping pieces see the old pixels.
    std::vector<std::uint32_t> snapshot;
    const std::uint32_t* base = source->pixels.data();
    int stride = source->width;
    int baseX = 0;
    int baseY = 0;
    if (source == to->target) {
        const int w = area.right - area.left;
        snapshot.resize(static_cast<std::size_t>(w) * (area.bottom - area.top));
        for (int row = area.top; row < area.bottom; ++row) {
            std::memcpy(snapshot.data() + static_cast<std::size_t>(row - area.top) * w,
                        source->Row(row + shiftY) + area.left + shiftX, sizeof(std::uint32_t) * w);
        }
        base = snapshot.data();
        stride = w;
        baseX = area.left + shiftX;
        baseY = area.top + shiftY;
    }

    Surface* target = to->target;
    ForEachClipPiece(to, area, [&](const Box& piece) {
        const std::size_t count = static_cast<std::size_t>(piece.right - piece.left);
        for (int row = piece.top; row < piece.bottom; ++row) {
            const std::uint32_t* from = base + static_cast<std::size_t>(row + shiftY - baseY) * stride +
                                        (piece.left + shiftX - baseX);
            std::memcpy(target->Row(row) + piece.left, from, sizeof(std::uint32_t) * count);
        }
    });
    return TRUE;
}
