/*
 * Joins the Host interface to one native window and a sound channel. Calls from the program pass
 * down to window_, while native events come back through OnEvent to Handle, which turns them into
 * InputEvents for PushInput. The two session events skip that queue and are sent straight to the
 * program's main window. OpenDisplay must succeed before waiting or pumping touches the window.
 */
#include "platform/win32/win32_host.h"

#include "platform/clock/public.h"
#include "platform/sound/win32/public.h"
#include "platform/window.h"
#include "platform/window/public.h"

namespace platform::win32 {

Win32Host::Win32Host() : window_(&Win32Host::OnEvent, this, kScreenWidth, kScreenHeight) {}

Win32Host::~Win32Host() { audio_.reset(); }

bool Win32Host::OpenDisplay() {
    if (opened_) return true;
    // A failure is final: later calls return false without another try, and displayError_ keeps
    // the first reason.
    if (displayFailed_) return false;
    if (!window_.Open(&displayError_)) {
        displayFailed_ = true;
        return false;
    }
    opened_ = true;
    return true;
}

std::uint64_t Win32Host::NowMicros() { return MonotonicMicros(); }

// The qualified name reaches the free function; unqualified, the method would call itself without
// end.
void Win32Host::SleepMicros(std::uint64_t us) { platform::win32::SleepMicros(us); }

void Win32Host::WaitForEvents(std::uint32_t timeoutMs) {
    // Wake up now and then anyway, as the other hosts do, so a later start gets its answer.
    const std::uint32_t wait = timeoutMs < 100 ? timeoutMs : 100;
    // With no window to wait on, the capped time is slept instead: 250 ms asked becomes 100 ms, or
    // 100000 us.
    if (!opened_) {
        SleepMicros(std::uint64_t{wait} * 1000u);
        return;
    }
    window_.Wait(wait);
}

void Win32Host::Wake() { window_.Wake(); }

void Win32Host::PumpEvents() {
    if (opened_) window_.Pump();
}

void Win32Host::OnEvent(void* context, const NativeEvent& event) { static_cast<Win32Host*>(context)->Handle(event); }

void Win32Host::Handle(const NativeEvent& e) {
    using N = NativeEvent::Kind;
    using K = InputEvent::Kind;
    if (e.kind == N::SessionEnd) {
        core::EndSessionNow();
        return;
    }
    if (e.kind == N::QueryEndSession) {
        // Sent, as Windows sends it: the page is saved before Windows hears the answer.
        if (core::Window* main = core::Primary()) SendMessageA(main->handle(), WM_QUERYENDSESSION, 0, 0);
        return;
    }
    InputEvent in;
    switch (e.kind) {
    case N::MouseMove: in.kind = K::MouseMove; break;
    case N::MouseDown: in.kind = K::MouseDown; break;
    case N::MouseUp: in.kind = K::MouseUp; break;
    case N::KeyDown: in.kind = K::KeyDown; break;
    case N::KeyUp: in.kind = K::KeyUp; break;
    case N::Close: in.kind = K::Close; break;
    case N::Activate: in.kind = K::Activate; break;
    case N::Deactivate: in.kind = K::Deactivate; break;
    case N::Minimized: in.kind = K::Minimized; break;
    case N::Restored: in.kind = K::Restored; break;
    case N::SessionEnd:
    case N::QueryEndSession: return;
    }
    // Only mouse events update the position, so a key event carries the last mouse point, or (512,
    // 384) before the first. CursorPos reads the same fields.
    if (e.kind == N::MouseMove || e.kind == N::MouseDown || e.kind == N::MouseUp) {
        mouseX_ = e.x;
        mouseY_ = e.y;
    }
    in.x = mouseX_;
    in.y = mouseY_;
    in.button = e.button;
    in.vk = e.vk;
    in.ch = e.ch;
    in.repeat = e.repeat;
    PushInput(in);
}

void Win32Host::Present(const std::uint32_t* pixels) { window_.Present(pixels); }

void Win32Host::SetSystemCursor(SystemCursor cursor) { window_.SetWaitCursor(cursor == SystemCursor::Wait); }

void Win32Host::SetCursorImage(const CursorImage& image) {
    // The initialisers are positional and must follow NativeImage's field order. The pixels stay
    // the caller's; only the pointer is passed on.
    window_.SetCursorImage(NativeImage{image.width, image.height, image.hotX, image.hotY, image.pixels});
}

void Win32Host::SetIcon(const CursorImage& image) {
    window_.SetIcon(NativeImage{image.width, image.height, image.hotX, image.hotY, image.pixels});
}

void Win32Host::ShowWindow(bool visible, bool minimized) { window_.Show(visible, minimized); }

void Win32Host::Raise() { window_.Raise(); }

bool Win32Host::SetFullScreen(bool on) { return window_.SetFullScreen(on); }

AudioOut* Win32Host::Audio() {
    // The flag is set before the attempt, so a null channel is remembered and not tried again. The
    // host keeps ownership of the returned pointer.
    if (!audioOpened_) {
        audioOpened_ = true;
        audio_ = CreateWaveChannel();
    }
    return audio_.get();
}

}  // namespace platform::win32
