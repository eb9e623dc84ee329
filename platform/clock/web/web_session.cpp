#include "platform/clock/web/web_session.h"

#include <emscripten.h>

#include "platform/window.h"
#include "platform/window/public.h"

namespace platform::web {
namespace {

Suspension suspended = Suspension::None;
bool answering = false;

HWND MainWindowOrNull() {
    core::Window* main = core::Primary();
    return main ? main->handle() : nullptr;
}

}  // namespace

SuspendedIn::SuspendedIn(Suspension where) : previous_(suspended) { suspended = where; }
SuspendedIn::~SuspendedIn() { suspended = previous_; }

bool AnsweringSessionQuery() { return answering; }

}  // namespace platform::web

using platform::web::Suspension;

// The tab is hidden or the page is going away. Returns 1 when the program answered at once (its
// page is in the file system now), 2 when the query was posted (the program is busy, or waits for
// the store to take a save it has made already, so nothing is lost; it answers on its next turn),
// 0 when there is no main window.
extern "C" EMSCRIPTEN_KEEPALIVE int pintaloo_session_may_end() {
    using namespace platform::web;
    const HWND main = MainWindowOrNull();
    if (!main) return 0;
    if (suspended != Suspension::Messages && suspended != Suspension::Sleep) {
        PostMessageA(main, WM_QUERYENDSESSION, 0, 0);
        return 2;
    }
    // A sleep between a fill's frames also takes it: the page as far as the fill has come is saved
    // (a whole page file, partly filled), which is better than the child's page lost; the fill then
    // goes on.
    answering = true;
    SendMessageA(main, WM_QUERYENDSESSION, 0, 0);
    answering = false;
    return 1;
}
