#include "platform/sdl/display_facts.h"

#include <SDL_syswm.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#ifdef PINTALOO_WITH_X11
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

}  // namespace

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
