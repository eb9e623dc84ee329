// Drawing contexts, bitmaps, brushes, stock objects and the drawing state of a context.
#include <mutex>

#include "platform/gdi/gdi_draw.h"
#include "platform/core/host.h"
#include "platform/error.h"

using namespace platform::core;

namespace {

// Keeps one bitmap within a few hundred megabytes and its row arithmetic within int.
constexpr int kMaxBitmapSide = 16384;
// The tighter of the two limits: at four bytes a pixel it stops a bitmap at 256 MiB, where two
// full sides alone would allow 1 GiB.
constexpr long long kMaxBitmapPixels = 1LL << 26;

constexpr int kScreenDpi = 96;
constexpr int kPrinterDpi = 300;

HBRUSH__* MakeStockBrush(bool null, COLORREF colour) {
    auto* brush = new HBRUSH__;
    brush->stock = true;
    brush->null = null;
    brush->colour = colour;
    RegisterGdiObject(brush);
    return brush;
}

struct StockObjects {
    HBRUSH__* white = MakeStockBrush(false, RGB(255, 255, 255));
    HBRUSH__* black = MakeStockBrush(false, RGB(0, 0, 0));
    HBRUSH__* hollow = MakeStockBrush(true, 0);
};

StockObjects& Stock() {
    static StockObjects* stock = new StockObjects;  // stock objects are never freed
    return *stock;
}

struct SelectedCheck {
    const void* object;
    bool found;
};

// Compares addresses across every live context, because fonts and brushes keep no record of where
// they are selected and one may sit in several contexts at once.
bool IsSelectedAnywhere(const void* object) {
    SelectedCheck check{object, false};
    ForEachDc(
        [](HDC__* dc, void* context) {
            auto* c = static_cast<SelectedCheck*>(context);
            if (dc->font == c->object || dc->brush == c->object || dc->selected == c->object) c->found = true;
        },
        &check);
    return check.found;
}

// Expects the caller to have cleared the previous bitmap's selectedInto already. The target points
// inside the bitmap object, so the bitmap must outlive its selection; origin and clip restart at
// the new surface's full extent.
void SelectBitmapInto(HDC__* dc, HBITMAP__* bitmap) {
    dc->selected = bitmap;
    bitmap->selectedInto = dc;
    dc->target = &bitmap->surface;
    dc->originX = 0;
    dc->originY = 0;
    dc->clip.assign(1, RECT{0, 0, bitmap->surface.width, bitmap->surface.height});
}

}  // namespace

namespace platform::core {

HBITMAP__* NewBitmap(int width, int height) {
    // The side checks come first and the product is taken in 64 bits: 16384 x 4096 is exactly the
    // pixel limit and passes, 16384 x 4097 fails.
    if (width <= 0 || height <= 0 || width > kMaxBitmapSide || height > kMaxBitmapSide ||
        static_cast<long long>(width) * height > kMaxBitmapPixels) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto* bitmap = new HBITMAP__;
    bitmap->surface.width = width;
    bitmap->surface.height = height;
    bitmap->surface.pixels.assign(static_cast<std::size_t>(width) * height, 0u);
    RegisterGdiObject(bitmap);
    return bitmap;
}

}  // namespace platform::core

// The reference is not consulted, as surfaces are always 32-bit. The placeholder bitmap gives the
// context a valid target from the start and gives the first bitmap selection a handle to return.
HDC CreateCompatibleDC(HDC reference) {
    HBITMAP__* defaultBitmap = NewBitmap(1, 1);
    if (defaultBitmap == nullptr) return nullptr;
    auto* dc = new HDC__;
    dc->type = HDC__::Type::Memory;
    dc->defaultBitmap = defaultBitmap;
    dc->font = DefaultFont();
    dc->brush = Stock().white;
    SelectBitmapInto(dc, defaultBitmap);
    RegisterGdiObject(dc);
    return dc;
}

BOOL DeleteDC(HDC hdc) {
    HDC__* dc = FindDc(hdc);
    if (dc == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (dc->type == HDC__::Type::Window) return FALSE;  // window contexts go back through ReleaseDC
    if (dc->type == HDC__::Type::Printer) {
        // The installed deleter does the whole cleanup; the unregister and delete steps below are
        // not reached for printer contexts.
        PrinterDcDeleter deleter = CurrentPrinterDcDeleter();
        return deleter != nullptr ? deleter(dc) : FALSE;
    }
    UnregisterGdiObject(dc);
    // Lets go of a caller's bitmap without destroying it, so it can be selected elsewhere or
    // deleted. This must precede the delete below, since the selected bitmap may be the default
    // one.
    if (dc->selected != nullptr) dc->selected->selectedInto = nullptr;
    if (dc->defaultBitmap != nullptr) {
        UnregisterGdiObject(dc->defaultBitmap);
        delete dc->defaultBitmap;
    }
    delete dc;
    return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC reference, int width, int height) { return NewBitmap(width, height); }

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    HDC__* dc = FindDc(hdc);
    GdiObject* found = FindAnyGdiObject(object);
    if (dc == nullptr || found == nullptr) return nullptr;
    switch (found->kind) {
        case GdiKind::Bitmap: {
            auto* bitmap = static_cast<HBITMAP__*>(found);
            if (dc->type != HDC__::Type::Memory) return nullptr;
            // Selecting the bitmap already held changes nothing, so the current origin and clip
            // survive.
            if (bitmap->selectedInto == dc) return bitmap;
            if (bitmap->selectedInto != nullptr) return nullptr;
            HBITMAP previous = dc->selected;
            // The old bitmap is released before the new one is attached, so the caller can select
            // it elsewhere or delete it straight away.
            if (previous != nullptr) previous->selectedInto = nullptr;
            SelectBitmapInto(dc, bitmap);
            return previous;
        }
        case GdiKind::Brush: {
            // Null would read as failure, so a context with no brush reports the stock white one,
            // which can be selected back later.
            HBRUSH previous = dc->brush != nullptr ? dc->brush : Stock().white;
            dc->brush = static_cast<HBRUSH__*>(found);
            return previous;
        }
        case GdiKind::Font: {
            HFONT previous = dc->font != nullptr ? dc->font : DefaultFont();
            dc->font = static_cast<HFONT__*>(found);
            return previous;
        }
        case GdiKind::Dc:
            break;
    }
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiObject* found = FindAnyGdiObject(object);
    if (found == nullptr || found->stock || found->kind == GdiKind::Dc) return FALSE;
    // The surface is the context's drawing target, so a bitmap has to be swapped out, or its
    // context deleted, first.
    if (found->kind == GdiKind::Bitmap && static_cast<HBITMAP__*>(found)->selectedInto != nullptr) return FALSE;
    // A deleted brush or font still selected would leave its context pointing at freed memory.
    if (found->kind != GdiKind::Bitmap && IsSelectedAnywhere(found)) return FALSE;
    UnregisterGdiObject(found);
    // GdiObject has no virtual destructor, so each object must be deleted through its concrete
    // type for members such as the pixel vector to be released.
    switch (found->kind) {
        case GdiKind::Bitmap: delete static_cast<HBITMAP__*>(found); break;
        case GdiKind::Brush: delete static_cast<HBRUSH__*>(found); break;
        case GdiKind::Font: delete static_cast<HFONT__*>(found); break;
        case GdiKind::Dc: break;
    }
    return TRUE;
}

int GetObjectA(HANDLE object, int size, void* out) {
    HBITMAP__* bitmap = FindBitmap(object);
    if (bitmap == nullptr) return 0;
    constexpr int kSize = static_cast<int>(sizeof(BITMAP));
    // A null buffer asks for the size needed; a buffer shorter than that gets 0 and nothing is
    // written.
    if (out == nullptr) return kSize;
    if (size < kSize) return 0;
    BITMAP info{};
    info.bmType = 0;
    info.bmWidth = bitmap->surface.width;
    info.bmHeight = bitmap->surface.height;
    info.bmWidthBytes = bitmap->surface.width * 4;
    info.bmPlanes = 1;
    info.bmBitsPixel = 32;
    info.bmBits = nullptr;  // device bitmaps do not expose their pixels
    *static_cast<BITMAP*>(out) = info;
    return kSize;
}

HGDIOBJ GetStockObject(int which) {
    switch (which) {
        case WHITE_BRUSH: return Stock().white;
        case BLACK_BRUSH: return Stock().black;
        case NULL_BRUSH: return Stock().hollow;
        default: return nullptr;
    }
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    auto* brush = new HBRUSH__;
    brush->colour = colour & 0x00FFFFFFu;
    RegisterGdiObject(brush);
    return brush;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brushHandle) {
    HDC__* dc = FindDc(hdc);
    HBRUSH__* brush = FindBrush(brushHandle);
    if (dc == nullptr || brush == nullptr || rect == nullptr) return 0;
    if (brush->null) return 1;
    const COLORREF c = brush->colour;
    // COLORREF keeps red in the low byte while surfaces keep blue there, so the outer bytes swap:
    // RGB(255, 128, 0) is 0x000080FF and becomes 0x00FF8000.
    const std::uint32_t pixel = ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    const Box area{rect->left + dc->originX, rect->top + dc->originY, rect->right + dc->originX,
                   rect->bottom + dc->originY};
    Surface* target = dc->target;
    // ForEachClipPiece skips the callback when there is no usable surface, so a null target is not
    // dereferenced. A fully clipped fill still returns 1.
    ForEachClipPiece(dc, area, [&](const Box& piece) {
        for (int y = piece.top; y < piece.bottom; ++y) {
            std::fill(target->Row(y) + piece.left, target->Row(y) + piece.right, pixel);
        }
    });
    return 1;
}

int SetBkMode(HDC hdc, int mode) {
    HDC__* dc = FindDc(hdc);
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    const int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
    HDC__* dc = FindDc(hdc);
    // Colours stored by this function are masked to 24 bits, so this value cannot be confused with
    // a previous colour set here.
    if (dc == nullptr) return 0xFFFFFFFFu;  // CLR_INVALID
    const COLORREF previous = dc->textColour;
    dc->textColour = colour & 0x00FFFFFFu;
    return previous;
}

int GetDeviceCaps(HDC hdc, int index) {
    HDC__* dc = FindDc(hdc);
    if (dc == nullptr) return 0;
    if (dc->type == HDC__::Type::Printer) {
        // The page size comes from the attached surface, or is 0 without one; at 300 dots per inch
        // a width of 2400 pixels means 8 inches.
        const int width = dc->target != nullptr ? dc->target->width : 0;
        const int height = dc->target != nullptr ? dc->target->height : 0;
        switch (index) {
            case HORZRES: case PHYSICALWIDTH: return width;
            case VERTRES: case PHYSICALHEIGHT: return height;
            case BITSPIXEL: return 32;
            case LOGPIXELSX: case LOGPIXELSY: return kPrinterDpi;
            default: return 0;
        }
    }
    // Memory contexts land here too and report the screen's size, not that of their selected
    // bitmap.
    switch (index) {
        case HORZRES: return platform::kScreenWidth;
        case VERTRES: return platform::kScreenHeight;
        case BITSPIXEL: return 32;
        case LOGPIXELSX: case LOGPIXELSY: return kScreenDpi;
        default: return 0;  // a display has no physical page
    }
}
