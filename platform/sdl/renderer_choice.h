// Which SDL renderer the host tries first, decided from facts that cost nothing to learn, and the
// check of the chosen GPU renderer on the frames the program really presents.
//
// A GPU renderer wins on real hardware (the scaling to the desktop is free there). Without a GPU
// (a virtual display, a machine without drivers) the GL driver emulates one in software: loading it
// costs about 300 ms and 50 MB, and it presents slower than SDL's own software renderer. So the host
// never loads GL to find out: it asks for it only where a GPU can be reached.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace platform::sdl {

enum class RendererKind { Gpu, Software, SdlDefault };

struct DisplayFacts {
    std::string videoDriver;      // SDL's name: "x11", "wayland", ...
    bool renderNode = false;      // a GPU render node this user may open (/dev/dri/renderD*)
    bool directRendering = true;  // the X server lets clients render on the GPU (DRI2 or DRI3)
    std::string forced;           // "gpu" or "software" from the environment, else empty
};

// SDL's software renderer draws into a window framebuffer of the video driver's own (x11); elsewhere
// (wayland, kmsdrm) it draws into a GPU texture, so it needs GL too and gains nothing.
bool HasNativeFramebuffer(const std::string& videoDriver);

// SDL falls back to a video driver that shows nothing (offscreen, dummy) when no display can be
// reached; the program would then run unseen, so such a driver is taken only when asked for by name
// (SDL_VIDEODRIVER, which may list several).
bool ShowsNothingUnasked(const std::string& videoDriver, const char* requested);

// The renderers to try, best first; SDL's default comes last so that the window opens whenever any
// renderer at all can be made.
std::vector<RendererKind> RendererOrder(const DisplayFacts& facts);

const char* RendererKindName(RendererKind kind);

// Times the presents of the first frames. The first ones pay for setting the renderer up and are
// left out; the median of the next ones is the verdict.
class PresentTimer {
public:
    static constexpr std::size_t kWarmUpFrames = 2;
    static constexpr std::size_t kTimedFrames = 8;
    // Adds one present; true once, when the verdict is ready.
    bool Add(double ms);
    double MedianMs() const { return median_; }
    void Restart();

private:
    std::size_t seen_ = 0;
    std::vector<double> times_;
    double median_ = 0;
};

// Above this a GPU renderer is emulated and SDL's software renderer is several times faster
// (under Xvfb: 3.3-3.9 ms GL against 0.3 ms software).
constexpr double kSlowPresentMs = 2.5;

}  // namespace platform::sdl
