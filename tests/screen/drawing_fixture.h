// Bitmaps with known pixels, and reading pixels back, for the screen's drawing tests.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/gdi/gdi_objects.h"
#include "platform/platform.h"

namespace screen_test {

using PixelFunction = std::function<std::uint32_t(int x, int y)>;

// Gives the object behind a handle, so that the helpers below can reach its pixels directly. They
// use the result unchecked, so the handle must be a live bitmap.
inline HBITMAP__* BitmapObject(HBITMAP bitmap) {
    return static_cast<HBITMAP__*>(platform::core::FindGdiObject(bitmap, platform::core::GdiKind::Bitmap));
}

// Writes the pixels straight into the surface, without any GDI drawing. The caller owns the bitmap
// and has to delete it.
inline HBITMAP MakeBitmap(int width, int height, const PixelFunction& pixel) {
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, width, height);
    platform::core::Surface& surface = BitmapObject(bitmap)->surface;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) surface.Row(y)[x] = pixel(x, y);
    return bitmap;
}

inline HBITMAP MakeSolidBitmap(int width, int height, std::uint32_t colour) {
    return MakeBitmap(width, height, [colour](int, int) { return colour; });
}

// The point must lie inside the bitmap, as nothing here checks it.
inline std::uint32_t PixelAt(HBITMAP bitmap, int x, int y) { return BitmapObject(bitmap)->surface.Row(y)[x]; }

// A memory context drawing into a bitmap of its own, filled with a colour no test image uses.
class TargetCanvas {
public:
    static constexpr std::uint32_t Untouched = 0x00123456;

    TargetCanvas(int width, int height)
        : dc(CreateCompatibleDC(nullptr)), bitmap(MakeSolidBitmap(width, height, Untouched)) {
        // The bitmap that came with the context is kept so that the destructor can put it back.
        previous = SelectObject(dc, bitmap);
    }
    ~TargetCanvas() {
        // The order matters: GDI does not delete a bitmap that is still selected into a context.
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    // A copy would release the same context and bitmap a second time.
    TargetCanvas(const TargetCanvas&) = delete;
    TargetCanvas& operator=(const TargetCanvas&) = delete;

    HDC Dc() const { return dc; }
    std::uint32_t Pixel(int x, int y) const { return PixelAt(bitmap, x, y); }

private:
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous = nullptr;
};

}  // namespace screen_test
