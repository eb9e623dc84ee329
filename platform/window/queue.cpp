// The message queue of the window thread: posted and input messages in order, then paints, then
// timers. PeekMessage with nothing pending costs a few loads, because the fill asks after every pixel.
#include <algorithm>
#include <climits>

#include "platform/clock.h"
#include "platform/window/cursor.h"
#include "platform/window/screen.h"
#include "platform/clock/public.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "platform/instance/public.h"

namespace platform::core {
namespace {

constexpr std::uint64_t kPumpIntervalUs = 1000;

// Without a host time stands at 0, so a timer set then never comes due.
std::uint64_t NowUs() {
    platform::Host* host = HostOrNull();
    return host ? host->NowMicros() : 0;
}

// A first and last of 0 mean any message; otherwise both ends of the range are included. Messages
// without a window pass only when there is no window filter.
bool Matches(const MSG& m, HWND filter, UINT first, UINT last) {
    if (first != 0 || last != 0) {
        if (m.message < first || m.message > last) return false;
    }
    if (!filter) return true;
    if (m.hwnd == filter) return true;
    // A window filter also takes the messages of the window's children.
    for (Window* w = FindWindow(m.hwnd); w; w = w->parent)
        if (w->handle() == filter) return true;
    return false;
}

LPARAM PointParam(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// The last entry of topLevel, and of each children list, is the topmost, so both are walked
// backwards and the first hit wins. Each round of the inner loop goes down one level until no
// visible child holds the point. Disabled windows are found too; QueueMouse then drops the event
// rather than passing it to a window underneath.
Window* WindowAt(POINT pt) {
    auto& ws = Windows();
    for (auto it = ws.topLevel.rbegin(); it != ws.topLevel.rend(); ++it) {
        Window* w = *it;
        if (!w->visible) continue;
        RECT r = w->rect;
        if (pt.x < r.left || pt.x >= r.right || pt.y < r.top || pt.y >= r.bottom) continue;
        // Deepest visible child under the point.
        for (bool descended = true; descended;) {
            descended = false;
            for (auto c = w->children.rbegin(); c != w->children.rend(); ++c) {
                if (!(*c)->visible) continue;
                RECT cr = ScreenRect(*c);
                if (pt.x >= cr.left && pt.x < cr.right && pt.y >= cr.top && pt.y < cr.bottom) {
                    w = *c;
                    descended = true;
                    break;
                }
            }
        }
        return w;
    }
    return nullptr;
}

// The cursor position is updated even when no window takes the event. A window holding the capture
// gets all mouse input wherever the pointer is, and is not asked for a cursor shape.
void QueueMouse(const InputEvent& e) {
    auto& ws = Windows();
    ws.cursorPos = POINT{e.x, e.y};
    Window* target = ws.capture ? ws.capture : WindowAt(ws.cursorPos);
    if (!target || !IsEnabledForInput(target)) return;
    if (!ws.capture)
        SendMessageA(target->handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(target->handle()),
                     MAKELPARAM(1, static_cast<WORD>(e.kind == InputEvent::Kind::MouseMove ? WM_MOUSEMOVE : WM_LBUTTONDOWN)));
    if (!FindWindow(target->handle())) return;
    UINT msg = WM_MOUSEMOVE;
    if (e.kind == InputEvent::Kind::MouseDown) msg = e.button == 0 ? WM_LBUTTONDOWN : e.button == 1 ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    if (e.kind == InputEvent::Kind::MouseUp) msg = e.button == 0 ? WM_LBUTTONUP : e.button == 1 ? WM_RBUTTONUP : WM_MBUTTONUP;
    if (msg == WM_LBUTTONDOWN) ws.leftDown = true;
    if (msg == WM_LBUTTONUP) ws.leftDown = false;
    RECT r = ScreenRect(target);
    WPARAM keys = ws.leftDown ? 1 : 0;
    // Coordinates are relative to the target: a click at (130, 90) on a window at (100, 50)
    // arrives as (30, 40). Under capture they may be negative; -5 is stored as 0xFFFB, which
    // GET_X_LPARAM turns back into -5.
    PostTo(target, msg, keys, PointParam(e.x - r.left, e.y - r.top));
}

Window* KeyTarget() {
    auto& ws = Windows();
    if (ws.focus) return ws.focus;
    // No focus: the topmost visible top-level window takes the keys.
    for (auto it = ws.topLevel.rbegin(); it != ws.topLevel.rend(); ++it)
        if ((*it)->visible) return *it;
    return nullptr;
}

void QueueKey(const InputEvent& e) {
    auto& ws = Windows();
    bool down = e.kind == InputEvent::Kind::KeyDown;
    // Modifier state is recorded before a target is looked for, so it stays right even when no
    // window takes the key.
    if (e.vk == VK_MENU) ws.altDown = down;
    if (e.vk == VK_CONTROL) ws.controlDown = down;
    if (e.vk == VK_SHIFT) ws.shiftDown = down;
    Window* target = KeyTarget();
    if (!target || !IsEnabledForInput(target)) return;
    // The character the key types rides in the scan-code bits for TranslateMessage.
    LPARAM lp = 1 | (static_cast<LPARAM>(static_cast<unsigned char>(e.ch)) << 16);
    // Bit 30 says the key was already down, bit 31 that it is being released. With 'A' as the
    // character, a first press gives 0x00410001, a repeat 0x40410001 and a release 0xC0410001.
    if (e.repeat || !down) lp |= LPARAM(1) << 30;
    if (!down) lp |= static_cast<LPARAM>(1u << 31);
    // Other keys turn into system keys while Alt is held; Alt itself is still reported with the
    // plain messages.
    bool sys = ws.altDown && e.vk != VK_MENU;
    UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    PostTo(target, msg, e.vk, lp);
}

void Activate(bool active) {
    auto& ws = Windows();
    // Windows hear only of real changes; a repeated activation from the host sends nothing.
    if (ws.appActive == active) return;
    ws.appActive = active;
    std::vector<Window*> tops = ws.topLevel;
    for (Window* w : tops)
        if (FindWindow(w->handle())) SendMessageA(w->handle(), WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

// Looks for the first match in a fixed order: queue, quit request, paints, timers. Paints and
// timers are not stored as messages but made up here from window and timer state. With remove
// false the queue, the quit flag and the timers are left as they were, though input may still move
// from the inbox to the queue.
bool TakeMessage(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
    auto& ws = Windows();
    DrainInbox();
    for (auto it = ws.queue.begin(); it != ws.queue.end(); ++it) {
        if (!Matches(*it, filter, first, last)) continue;
        *out = *it;
        if (remove) ws.queue.erase(it);
        return true;
    }
    // Quit is a flag, so it is seen only after the matching queued messages are gone. A call that
    // filters by window does not get it.
    if (ws.quitPosted && !filter && ((first == 0 && last == 0) || (WM_QUIT >= first && WM_QUIT <= last))) {
        *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(ws.quitCode), 0, 0, ws.cursorPos};
        if (remove) ws.quitPosted = false;
        return true;
    }
    if (ws.invalidCount > 0 && ((first == 0 && last == 0) || (WM_PAINT >= first && WM_PAINT <= last))) {
        // Parents before children, lower windows before the ones above them.
        std::vector<Window*> order;
        for (Window* top : ws.topLevel) {
            // An explicit stack gives the order; children are pushed last to first so that the
            // first child is popped first.
            std::vector<Window*> stack{top};
            while (!stack.empty()) {
                Window* w = stack.back();
                stack.pop_back();
                order.push_back(w);
                for (auto c = w->children.rbegin(); c != w->children.rend(); ++c) stack.push_back(*c);
            }
        }
        for (Window* w : order) {
            if (!w->invalid) continue;
            MSG m{w->handle(), WM_PAINT, 0, 0, 0, ws.cursorPos};
            if (!Matches(m, filter, first, last)) continue;
            *out = m;
            // Nothing is removed for a paint, whatever remove says: the window stays invalid, and
            // gets WM_PAINT again, until something validates it.
            return true;
        }
    }
    if (!ws.timers.empty() && ((first == 0 && last == 0) || (WM_TIMER >= first && WM_TIMER <= last))) {
        std::uint64_t now = NowUs();
        for (Timer& t : ws.timers) {
            if (t.dueUs > now) continue;
            MSG m{t.window->handle(), WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), static_cast<DWORD>(now / 1000), ws.cursorPos};
            if (!Matches(m, filter, first, last)) continue;
            // The next due time counts from now, not from the missed one, so late timers do not
            // pile up. A 100 ms timer due at 1000 ms but taken at 1350 ms fires once and is next
            // due at 1450 ms.
            if (remove) t.dueUs = now + std::uint64_t(t.periodMs) * 1000;
            *out = m;
            return true;
        }
    }
    return false;
}

// UINT64_MAX stands for no timers; GetMessageA checks for it before computing a wait.
std::uint64_t NextTimerDueUs() {
    std::uint64_t due = UINT64_MAX;
    for (const Timer& t : Windows().timers) due = std::min(due, t.dueUs);
    return due;
}

}  // namespace

// A null window makes a message with a null handle, which DispatchMessageA drops unless it is a
// timer with a callback. The time stamp is in milliseconds.
void PostTo(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto& ws = Windows();
    ws.queue.push_back(MSG{w ? w->handle() : nullptr, msg, wParam, lParam, static_cast<DWORD>(NowUs() / 1000), ws.cursorPos});
}

namespace {

bool IsInputMessage(UINT m) { return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST); }

bool IsInputEvent(const InputEvent& e) {
    using K = InputEvent::Kind;
    return e.kind == K::MouseMove || e.kind == K::MouseDown || e.kind == K::MouseUp || e.kind == K::KeyDown || e.kind == K::KeyUp;
}

// Runs on events already taken out of the inbox. Mouse and key events pick their target here,
// while close, minimize and restore always concern the primary window and are ignored when there
// is none.
void Convert(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::MouseDown:
    case InputEvent::Kind::MouseUp:
        QueueMouse(e);
        break;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
        QueueKey(e);
        break;
    case InputEvent::Kind::Close:
        if (Window* w = Primary()) PostTo(w, WM_CLOSE, 0, 0);
        break;
    case InputEvent::Kind::Activate:
        Activate(true);
        break;
    case InputEvent::Kind::Deactivate:
        // The key-ups of keys held while another window takes over go to that window.
        Windows().controlDown = Windows().shiftDown = false;
        Activate(false);
        break;
    case InputEvent::Kind::Minimized:
    case InputEvent::Kind::Restored:
        if (Window* w = Primary()) w->minimized = e.kind == InputEvent::Kind::Minimized;
        break;
    }
}

}  // namespace

// Input is given a window only once the input before it has been taken from the queue, as a press
// may set the capture or the focus that decides where the next event goes.
void DrainInbox() {
    auto& ws = Windows();
    // The atomic flag lets an idle call return without taking the lock. It is only a hint, so
    // emptiness is checked again under the lock.
    while (ws.inboxPending.load(std::memory_order_acquire)) {
        InputEvent e;
        {
            std::lock_guard<std::mutex> lock(ws.inboxLock);
            if (ws.inbox.empty()) {
                ws.inboxPending.store(false, std::memory_order_release);
                return;
            }
            e = ws.inbox.front();
            // Only input waits for input. A close or activation at the front of the inbox goes
            // through at once, but one behind a waiting key stays there, so the order is kept.
            if (IsInputEvent(e) &&
                std::any_of(ws.queue.begin(), ws.queue.end(), [](const MSG& m) { return IsInputMessage(m.message); }))
                return;
            ws.inbox.erase(ws.inbox.begin());
            // Cleared under the same lock that PushInputs holds while setting it; otherwise an
            // event added in between could sit in the inbox with the flag off.
            if (ws.inbox.empty()) ws.inboxPending.store(false, std::memory_order_release);
        }
        // The lock is released by now. Converting can call window procedures, and one that pushed
        // input would otherwise deadlock on inboxLock.
        Convert(e);
    }
}

// Unforced calls less than 1000 µs after the last pump do nothing, so with a pump at 5000 a call
// at 5900 returns at once. The time is noted before the work starts, so an unforced call nested in
// it is held back as well.
void PumpHost(bool force) {
    auto& ws = Windows();
    platform::Host* host = HostOrNull();
    if (!host) return;
    std::uint64_t now = host->NowMicros();
    if (!force && now - ws.lastPumpUs < kPumpIntervalUs) return;
    ws.lastPumpUs = now;
    host->PumpEvents();
    PollInstanceChannel();
    DeliverSessionEnd();
    PresentIfDue(false);
}

// Takes no account of filters, so true does not promise that a filtered TakeMessage finds
// something.
bool HasPendingWork() {
    auto& ws = Windows();
    if (ws.inboxPending.load(std::memory_order_relaxed) || !ws.queue.empty() || ws.quitPosted || ws.invalidCount > 0)
        return true;
    return !ws.timers.empty() && NextTimerDueUs() <= NowUs();
}

}  // namespace platform::core

using namespace platform::core;

void platform::PushInput(const InputEvent& event) { PushInputs(&event, 1); }

// The whole batch goes in under one lock, so events from another caller cannot land in its middle.
// The host is woken after the flag is set and the lock released, so a waiting GetMessageA finds
// the input.
void platform::PushInputs(const InputEvent* events, std::size_t count) {
    if (count == 0) return;
    auto& ws = Windows();
    {
        std::lock_guard<std::mutex> lock(ws.inboxLock);
        ws.inbox.insert(ws.inbox.end(), events, events + count);
        ws.inboxPending.store(true, std::memory_order_release);
    }
    if (Host* host = HostOrNull()) host->Wake();
}

// Calls the window procedure directly, ahead of anything queued. An unknown window gives 0, which
// a caller cannot tell from a handler's own 0.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWindow(hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(hwnd, msg, wParam, lParam);
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = nullptr;
    if (hwnd) {
        w = FindWindow(hwnd);
        if (!w) return FALSE;
    }
    PostTo(w, msg, wParam, lParam);
    return TRUE;
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT first, UINT last, UINT removeFlags) {
    auto& ws = Windows();
    // Timers are left out of this test. With nothing else waiting, a due timer is noticed only on
    // the calls that get past the counter below.
    bool nothingQueued = !ws.inboxPending.load(std::memory_order_relaxed) && ws.queue.empty() && !ws.quitPosted &&
                         ws.invalidCount == 0;
    // A look for keys or clicks first takes everything the host holds: input made during a long
    // operation waits there, and a drop of that input must see it.
    const bool forInput = (first != 0 || last != 0) && first <= WM_MOUSELAST && last >= WM_KEYFIRST;
    if (forInput) {
        // Only the input: presenting here would show a frame in the middle of a paint.
        if (platform::Host* host = HostOrNull()) host->PumpEvents();
    } else if (nothingQueued) {
        // The clock, the host's events and presenting are looked at only every so many calls;
        // more often while a drawing waits to be shown.
        unsigned mask = ScreenDirty() ? 15u : 255u;
        // Lets through one call in 256, or one in 16 while the screen is dirty. The mask works
        // because both numbers are powers of two.
        if ((++ws.peekCalls & mask) != 0) return FALSE;
        PumpHost(false);
        if (!HasPendingWork()) return FALSE;
    }
    return TakeMessage(msg, hwnd, first, last, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// Blocks until a matching message arrives, returning FALSE for WM_QUIT and also when there is no
// host to wait on. The queue is tried once before the host is pumped and once after, so that what
// the pump brings in is taken before any wait.
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT first, UINT last) {
    auto& ws = Windows();
    for (;;) {
        if (TakeMessage(msg, hwnd, first, last, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
        PumpHost(true);
        if (TakeMessage(msg, hwnd, first, last, true)) return msg->message == WM_QUIT ? FALSE : TRUE;
        platform::Host* host = HostOrNull();
        if (!host) return FALSE;
        PresentIfDue(false);
        std::uint64_t now = host->NowMicros();
        std::uint64_t wakeAt = NextTimerDueUs();
        // A frame held back by the refresh limit needs the loop to come round again, so the wait
        // is cut to 16 ms even without a timer.
        if (ScreenDirty()) wakeAt = std::min(wakeAt, now + 16000);
        std::uint32_t timeoutMs = ~0u;
        // Rounds up to whole milliseconds: 1500 µs becomes 2 ms. Rounding down would wake just
        // before the due time and spin with a timeout of 0.
        if (wakeAt != UINT64_MAX) timeoutMs = wakeAt <= now ? 0 : static_cast<std::uint32_t>((wakeAt - now + 999) / 1000);
        // Input pushed since the last take skips the wait and goes straight round the loop.
        if (!ws.inboxPending.load(std::memory_order_acquire)) host->WaitForEvents(timeoutMs);
    }
}

// One loop for keys and clicks together: the queue gives a window the next event only once the one
// before it is taken, so a key behind a click would survive a loop over keys that ran first.
void platform::DropKeysAndClicks() {
    MSG msg;
    // For key, click, key the first pass takes the key and the click, the second pass the other
    // key, and the third finds nothing and ends.
    for (;;) {
        const bool key = PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE);
        const bool mouse = PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE);
        if (!key && !mouse) return;
    }
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    // Reads back the character QueueKey put in bits 16 to 23; zero means the key types nothing.
    // Until the character message is taken, it also holds back further input in DrainInbox.
    char ch = static_cast<char>((msg->lParam >> 16) & 0xFF);
    if (!ch) return FALSE;
    // The character comes next, before anything queued after the key.
    Windows().queue.push_front(MSG{msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR,
                                   static_cast<WPARAM>(static_cast<unsigned char>(ch)), msg->lParam, msg->time, msg->pt});
    return TRUE;
}

// A timer with a callback goes to that callback and bypasses the window procedure.
LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    Window* w = FindWindow(msg->hwnd);
    if (!w || !w->proc) return 0;
    LRESULT result = w->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    // A paint handler that did not validate would be asked again forever.
    if (msg->message == WM_PAINT && (w = FindWindow(msg->hwnd)) && w->invalid) ValidateWindow(w);
    return result;
}

// Sets a flag rather than queuing a message, so messages already queued are still delivered first.
// A second call before it is taken replaces the exit code.
void PostQuitMessage(int exitCode) {
    auto& ws = Windows();
    ws.quitPosted = true;
    ws.quitCode = exitCode;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    auto& ws = Windows();
    Window* w = FindWindow(hwnd);
    if (!w || ws.timerFailureForTests) return 0;
    // Short periods are raised to 10 ms, so a request for 1 ms comes due 10000 µs from now.
    UINT period = std::max<UINT>(elapseMs, 10);
    std::uint64_t due = NowUs() + std::uint64_t(period) * 1000;
    // Setting a timer again for the same window and id restarts it with the new period instead of
    // adding a second one.
    for (Timer& t : ws.timers) {
        if (t.window == w && t.id == id) {
            t.periodMs = period;
            t.proc = proc;
            t.dueUs = due;
            return id;
        }
    }
    ws.timers.push_back(Timer{w, id, period, proc, due});
    return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& ws = Windows();
    Window* w = FindWindow(hwnd);
    auto before = ws.timers.size();
    // TakeMessage makes WM_TIMER on demand, so erasing the entry is enough: no tick of it is left
    // waiting in the queue.
    std::erase_if(ws.timers, [&](const Timer& t) { return t.window == w && t.id == id; });
    return ws.timers.size() != before ? TRUE : FALSE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    auto& ws = Windows();
    HCURSOR old = ws.cursor;
    // QueueMouse sends WM_SETCURSOR on each uncaptured event, so the same handle may be set over
    // and over; the host hears only of changes.
    if (cursor == old) return old;
    ws.cursor = cursor;
    platform::Host* host = HostOrNull();
    HCURSOR__* c = FindCursor(cursor);
    if (host && c) {
        if (c->system) host->SetSystemCursor(c->which);
        else host->SetCursorImage(c->image);
    }
    return old;
}

HCURSOR GetCursor() { return Windows().cursor; }

BOOL GetCursorPos(POINT* pt) {
    if (!pt) return FALSE;
    *pt = Windows().cursorPos;
    return TRUE;
}
