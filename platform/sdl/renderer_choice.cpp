/*
 * Turns a few facts about the display into an order of renderers to try, and reduces the first
 * present times to one median. The choosing functions depend on their arguments alone;
 * PresentTimer keeps state, and once its verdict is out, Add answers false until Restart.
 */
#include "platform/sdl/renderer_choice.h"

#include <algorithm>

namespace platform::sdl {

bool HasNativeFramebuffer(const std::string& videoDriver) { return videoDriver == "x11"; }

bool ShowsNothingUnasked(const std::string& videoDriver, const char* requested) {
    if (videoDriver != "offscreen" && videoDriver != "dummy") return false;
    std::string list = requested ? requested : "";
    // Whole entries between commas are compared, so "x11,dummy" asks for dummy but "dummy2" does
    // not; a null request names no driver.
    for (std::size_t at = 0; at <= list.size();) {
        std::size_t end = list.find(',', at);
        if (end == std::string::npos) end = list.size();
        if (list.compare(at, end - at, videoDriver) == 0) return false;
        at = end + 1;
    }
    return true;
}

std::vector<RendererKind> RendererOrder(const DisplayFacts& facts) {
    using enum RendererKind;
    bool gpuFirst;
    if (facts.forced == "gpu") gpuFirst = true;
    else if (facts.forced == "software") gpuFirst = false;
    else if (!HasNativeFramebuffer(facts.videoDriver)) gpuFirst = true;
    else gpuFirst = facts.renderNode && facts.directRendering;
    if (gpuFirst) return {Gpu, Software, SdlDefault};
    return {Software, Gpu, SdlDefault};
}

const char* RendererKindName(RendererKind kind) {
    switch (kind) {
    case RendererKind::Gpu: return "gpu";
    case RendererKind::Software: return "software";
    case RendererKind::SdlDefault: return "sdl-default";
    }
    return "?";
}

bool PresentTimer::Add(double ms) {
    if (seen_ >= kWarmUpFrames + kTimedFrames) return false;
    if (seen_++ < kWarmUpFrames) return false;
    times_.push_back(ms);
    if (times_.size() < kTimedFrames) return false;
    // With eight samples, index 4 is the upper of the two middle values: 1 to 8 ms give 5.
    std::nth_element(times_.begin(), times_.begin() + kTimedFrames / 2, times_.end());
    median_ = times_[kTimedFrames / 2];
    return true;
}

void PresentTimer::Restart() {
    seen_ = 0;
    times_.clear();
    median_ = 0;
}

}  // namespace platform::sdl
