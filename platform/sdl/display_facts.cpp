#include "platform/sdl/display_facts.h"

#include <SDL_syswm.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#ifdef PINTALOO_WITH_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace platform::sdl {
namespace {

bool ReachableRenderNode() {
    DIR* dir = opendir("/dev/dri");
    if (!dir) return false;
    bool found = false;
    while (dirent* entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, "renderD", 7) != 0) continue;
        std::string path = std::string("/dev/dri/") + entry->d_name;
        if (access(path.c_str(), R_OK | W_OK) == 0) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

// An X server without DRI2 or DRI3 (Xvfb, a VNC server, a remote display) gives GL clients only
// its software path, whatever GPU the machine has.
bool XServerRendersDirect(SDL_Window* window) {
#ifdef PINTALOO_WITH_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    int opcode = 0, event = 0, error = 0;
    Display* display = info.info.x11.display;
    return XQueryExtension(display, "DRI3", &opcode, &event, &error) ||
           XQueryExtension(display, "DRI2", &opcode, &event, &error);
#else
    (void)window;
    return true;
#endif
}

#ifdef PINTALOO_WITH_X11
// The window a property names (0 when it is missing); a bad id answers with an X error, which
// Xlib's default handler would turn into an exit, so the read is kept inside an error trap.
Window WindowProperty(Display* display, Window of, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &items, &left, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && items == 1 && data)
        found = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return found;
}

int IgnoreXError(Display*, XErrorEvent*) { return 0; }
#endif

}  // namespace

bool WindowManagerRuns(SDL_Window* window) {
#ifdef PINTALOO_WITH_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return true;
    if (info.subsystem != SDL_SYSWM_X11) return true;  // a Wayland compositor always manages windows
    Display* display = info.info.x11.display;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    // The root names a child window that names itself while the manager lives; a manager that has
    // gone leaves the root's property pointing at a window that no longer exists.
    XSync(display, False);
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(IgnoreXError);
    Window child = WindowProperty(display, DefaultRootWindow(display), check);
    bool runs = child != 0 && WindowProperty(display, child, check) == child;
    XSync(display, False);
    XSetErrorHandler(previous);
    return runs;
#else
    (void)window;
    return true;
#endif
}

bool SendFullScreenState(SDL_Window* window, bool on) {
#ifdef PINTALOO_WITH_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = info.info.x11.window;
    e.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0;  // add or remove
    e.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    e.xclient.data.l[3] = 1;  // from an application
    bool sent = XSendEvent(display, DefaultRootWindow(display), False,
                           SubstructureRedirectMask | SubstructureNotifyMask, &e) != 0;
    XFlush(display);
    return sent;
#else
    (void)window;
    (void)on;
    return false;
#endif
}

DisplayFacts LearnDisplayFacts(SDL_Window* window) {
    DisplayFacts facts;
    const char* driver = SDL_GetCurrentVideoDriver();
    facts.videoDriver = driver ? driver : "";
    if (const char* forced = std::getenv("PINTALOO_RENDERER")) facts.forced = forced;
    else if (std::getenv("PINTALOO_SOFTWARE_RENDERER")) facts.forced = "software";
    // The X server is asked only when the answer could matter.
    facts.renderNode = ReachableRenderNode();
    if (facts.videoDriver == "x11" && facts.renderNode && facts.forced.empty())
        facts.directRendering = XServerRendersDirect(window);
    return facts;
}

}  // namespace platform::sdl
