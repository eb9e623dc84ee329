/*
 * Holds the single pixel surface of the screen and decides when the host gets to show it. Code
 * that writes to Screen() must then call MarkScreenDrawn, because PresentIfDue does nothing while
 * the dirty flag is clear. An unforced present too soon after the last one is put off with the
 * flag still set, so a later call shows it.
 */
#include "platform/window/screen.h"

#include "platform/core/host.h"
#include "platform/clock/public.h"
#include "platform/gdi.h"

namespace platform::core {
namespace {

constexpr std::uint64_t kRefreshUs = 16000;  // one refresh of a 60 Hz display

struct ScreenState {
    Surface surface;
    bool dirty = false;
    std::uint64_t lastPresentUs = 0;
    bool presentedOnce = false;
    ScreenState() {
        surface.width = kScreenWidth;
        surface.height = kScreenHeight;
        surface.pixels.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
    }
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

Surface& Screen() { return State().surface; }

void MarkScreenDrawn() { State().dirty = true; }

bool ScreenDirty() { return State().dirty; }

void PresentIfDue(bool force) {
    ScreenState& s = State();
    if (!s.dirty) return;
    Host* host = HostOrNull();
    if (!host) return;
    std::uint64_t now = host->NowMicros();
    if (!force && s.presentedOnce && now - s.lastPresentUs < kRefreshUs) return;
    // Cleared before Present, so a drawing marked during that call is not lost.
    s.dirty = false;
    s.lastPresentUs = now;
    s.presentedOnce = true;
    host->Present(s.surface.pixels.data());
}

}  // namespace platform::core

BOOL GdiFlush() {
    // An animation's frames are shown as they are drawn; once the session ends nobody looks.
    if (!platform::core::SessionEnding()) platform::core::PresentIfDue(true);
    return TRUE;
}
