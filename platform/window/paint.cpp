// Invalid regions, paint messages and the drawing contexts of windows, clipped by the windows above.
#include <algorithm>

#include "platform/window/screen.h"
#include "platform/window/window_system.h"

namespace platform::core {
namespace {

// Edges are half-open, so rectangles that merely touch do not overlap: {0,0,10,10} and
// {10,0,20,10} give left 10 and right 10, hence false. `out` is written only on success, and after
// the result is complete, so it may point at one of the inputs, as in VisibleRegion.
bool Intersect(const RECT& a, const RECT& b, RECT* out) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.left >= r.right || r.top >= r.bottom) return false;
    if (out) *out = r;
    return true;
}

// Replaces each rectangle by what `cut` leaves of it: full-width bands above and below, then side
// strips only as tall as the overlap, so the pieces never overlap. {0,0,10,10} less {2,3,5,6}
// becomes {0,0,10,3}, {0,6,10,10}, {0,3,2,6} and {5,3,10,6}. A fully covered rectangle leaves
// nothing.
void Subtract(std::vector<RECT>& region, const RECT& cut) {
    std::vector<RECT> out;
    for (const RECT& r : region) {
        RECT i;
        if (!Intersect(r, cut, &i)) {
            out.push_back(r);
            continue;
        }
        if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
        if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
        if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
        if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
    }
    region.swap(out);
}

// The result is in screen coordinates, and empty when the window or an ancestor is hidden. Only
// top-level windows later in the list, which lie above, are cut out; siblings and children are
// not.
std::vector<RECT> VisibleRegion(Window* w) {
    std::vector<RECT> region;
    for (Window* a = w; a; a = a->parent)
        if (!a->visible) return region;
    RECT r = ScreenRect(w);
    for (Window* p = w->parent; p; p = p->parent)
        if (!Intersect(r, ScreenRect(p), &r)) return region;
    RECT screen{0, 0, kScreenWidth, kScreenHeight};
    if (!Intersect(r, screen, &r)) return region;
    region.push_back(r);
    auto& tops = Windows().topLevel;
    Window* top = TopLevelOf(w);
    auto it = std::find(tops.begin(), tops.end(), top);
    if (it != tops.end())
        for (++it; it != tops.end(); ++it)
            if ((*it)->visible) Subtract(region, (*it)->rect);
    return region;
}

}  // namespace

// `rect` is in the window's own coordinates, and null means all of it. A rectangle wholly outside
// changes nothing.
void InvalidateWindow(Window* w, const RECT* rect, bool erase, bool children) {
    RECT whole{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    RECT r = whole;
    if (rect && !Intersect(*rect, whole, &r)) return;
    auto& ws = Windows();
    if (!w->invalid) {
        w->invalid = true;
        w->invalidRect = r;
        // Counts invalid windows, not rectangles, so it rises only on the change to invalid. The
        // queue relies on it to skip the search for paints.
        ws.invalidCount++;
    } else {
        RECT& u = w->invalidRect;
        // One bounding box is kept, not a list: {0,0,10,10} followed by {50,50,60,60} makes
        // {0,0,60,60}.
        u = RECT{std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right), std::max(u.bottom, r.bottom)};
    }
    w->erase = w->erase || erase;
    if (!children || (w->style & WS_CLIPCHILDREN)) return;
    for (Window* c : w->children) {
        if (!c->visible) continue;
        // Moves the area into the child's coordinates. {20,20,60,60} over a child at (50,50)
        // becomes {-30,-30,10,10}, which the recursive call clips to the child.
        RECT cr{r.left - c->rect.left, r.top - c->rect.top, r.right - c->rect.left, r.bottom - c->rect.top};
        RECT cw{0, 0, c->rect.right - c->rect.left, c->rect.bottom - c->rect.top};
        if (Intersect(cr, cw, nullptr)) InvalidateWindow(c, &cr, erase, true);
    }
}

void ValidateWindow(Window* w) {
    // Without this return, validating twice would lower invalidCount twice for one window.
    if (!w->invalid) return;
    w->invalid = false;
    w->erase = false;
    Windows().invalidCount--;
}

void InvalidateBeneath(const RECT& screenRect, const Window* except) {
    std::vector<Window*> tops = Windows().topLevel;
    for (Window* w : tops) {
        if (w == except || !w->visible) continue;
        RECT i;
        if (!Intersect(w->rect, screenRect, &i)) continue;
        RECT local{i.left - w->rect.left, i.top - w->rect.top, i.right - w->rect.left, i.bottom - w->rect.top};
        InvalidateWindow(w, &local, true, true);
    }
}

// The caller owns the context until FreeWindowDc. Its origin and clip are taken now and do not
// follow a window that moves or gets covered later.
HDC MakeWindowDc(Window* w) {
    auto* dc = new HDC__();
    dc->type = HDC__::Type::Window;
    dc->target = &Screen();
    RECT r = ScreenRect(w);
    dc->originX = r.left;
    dc->originY = r.top;
    dc->clip = VisibleRegion(w);
    dc->window = w->handle();
    dc->onScreen = true;
    dc->font = w->font;
    RegisterGdiObject(dc);
    return dc;
}

void FreeWindowDc(HDC hdc) {
    auto* dc = static_cast<HDC__*>(FindGdiObject(hdc, GdiKind::Dc));
    if (!dc || dc->type != HDC__::Type::Window) return;
    UnregisterGdiObject(dc);
    delete dc;
}

}  // namespace platform::core

using namespace platform::core;

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = FindWindow(hwnd);
    if (!w || !ps) return nullptr;
    *ps = PAINTSTRUCT{};
    // A window with nothing invalid gets an empty rectangle, which leaves the clip below empty
    // too.
    ps->rcPaint = w->invalid ? w->invalidRect : RECT{0, 0, 0, 0};
    // Read before ValidateWindow, which clears the flag.
    bool erase = w->erase;
    ValidateWindow(w);
    ps->hdc = MakeWindowDc(w);
    // A paint draws only what became invalid: a full-screen copy after a dialog closed must not
    // cover the buttons beside it, which were not asked to draw again.
    auto* dc = static_cast<HDC__*>(FindGdiObject(ps->hdc, GdiKind::Dc));
    RECT screenPaint{ps->rcPaint.left + dc->originX, ps->rcPaint.top + dc->originY, ps->rcPaint.right + dc->originX,
                     ps->rcPaint.bottom + dc->originY};
    std::vector<RECT> clipped;
    for (const RECT& r : dc->clip) {
        RECT i;
        if (Intersect(r, screenPaint, &i)) clipped.push_back(i);
    }
    dc->clip.swap(clipped);
    ps->fErase = TRUE;
    // Sent after the clip was narrowed, so the handler erases only the invalid part. A nonzero
    // answer means the background is done.
    if (erase && SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0)) ps->fErase = FALSE;
    return ps->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (ps) FreeWindowDc(ps->hdc);
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        // With no window given, all top-level windows are invalidated, and their visible children
        // unless WS_CLIPCHILDREN stops it.
        for (Window* w : std::vector<Window*>(Windows().topLevel)) InvalidateWindow(w, nullptr, erase != FALSE, true);
        return TRUE;
    }
    Window* w = FindWindow(hwnd);
    if (!w) return FALSE;
    InvalidateWindow(w, rect, erase != FALSE, true);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = FindWindow(hwnd);
    if (!w) return FALSE;
    (void)rect;
    ValidateWindow(w);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = FindWindow(hwnd);
    if (!w) return FALSE;
    // Goes straight to the window procedure, ahead of anything still queued.
    if (w->invalid) SendMessageA(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    Window* w = FindWindow(hwnd);
    return w ? MakeWindowDc(w) : nullptr;
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    auto* dc = static_cast<HDC__*>(FindGdiObject(hdc, GdiKind::Dc));
    if (!dc || dc->type != HDC__::Type::Window) return 0;
    FreeWindowDc(hdc);
    return 1;
}
