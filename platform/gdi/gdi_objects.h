// The objects behind drawing handles. Every object starts with GdiObject so a handle can be checked
// before it is used.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi.h"

namespace platform::core {

// 32-bit pixels 0x00RRGGBB, top row first.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
};

enum class GdiKind : std::uint32_t { Bitmap = 1, Brush, Font, Dc };
constexpr std::uint32_t kGdiMagic = 0x47444930;  // "GDI0"

struct GdiObject {
    std::uint32_t magic = kGdiMagic;
    GdiKind kind;
    bool stock = false;
    explicit GdiObject(GdiKind k) : kind(k) {}
};

// Looks up a live object of the given kind; null for anything else (never dereferences a bad handle).
GdiObject* FindGdiObject(const void* handle, GdiKind kind);
// Live objects of any kind; null for anything else.
GdiObject* FindAnyGdiObject(const void* handle);
// Makes an object findable (every object this layer hands out is registered), or forgets it.
// Window and printer contexts made elsewhere in the layer are registered by their makers.
void RegisterGdiObject(GdiObject* object);
void UnregisterGdiObject(GdiObject* object);
// Calls visit for each live drawing context (used to check whether an object is still selected).
void ForEachDc(void (*visit)(HDC__* dc, void* context), void* context);
// How many objects are live (for tests that look for leaks).
std::size_t LiveGdiObjectCount();

// Frees a printer context on DeleteDC; set by whoever makes printer contexts. Without one, DeleteDC
// refuses printer contexts.
using PrinterDcDeleter = BOOL (*)(HDC__* dc);
void SetPrinterDcDeleter(PrinterDcDeleter deleter);

}  // namespace platform::core

struct HBITMAP__ : platform::core::GdiObject {
    HBITMAP__() : GdiObject(platform::core::GdiKind::Bitmap) {}
    platform::core::Surface surface;
    HDC__* selectedInto = nullptr;  // a bitmap is selected into at most one context
};

struct HBRUSH__ : platform::core::GdiObject {
    HBRUSH__() : GdiObject(platform::core::GdiKind::Brush) {}
    bool null = false;
    COLORREF colour = 0;
};

struct HFONT__ : platform::core::GdiObject {
    HFONT__() : GdiObject(platform::core::GdiKind::Font) {}
    int height = 0;  // negative: character height in pixels
    int weight = 0;
    char face[64] = {};
};

struct HDC__ : platform::core::GdiObject {
    HDC__() : GdiObject(platform::core::GdiKind::Dc) {}
    enum class Type { Memory, Window, Printer } type = Type::Memory;
    // What drawing lands on: the selected bitmap's surface (memory), the screen (window), a page (printer).
    platform::core::Surface* target = nullptr;
    // Drawing coordinates are relative to this point of the target.
    int originX = 0;
    int originY = 0;
    // Where drawing may land, in target coordinates; empty means nothing is drawn.
    std::vector<RECT> clip;
    HBITMAP selected = nullptr;       // memory contexts: the selected bitmap (the default one at first)
    HBITMAP defaultBitmap = nullptr;  // the 1 x 1 bitmap a new memory context holds
    HFONT font = nullptr;
    HBRUSH brush = nullptr;
    COLORREF textColour = 0;
    int bkMode = 2;
    HWND window = nullptr;   // window contexts: the window drawn on
    bool onScreen = false;   // drawing marks the screen for presenting
    void* printer = nullptr; // printer contexts: the job
};
