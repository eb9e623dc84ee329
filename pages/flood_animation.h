// The animation both floods share: frames paced on the millisecond clock, the hand-over to a
// looping sound at the first frame more than 450 ms after the start, and the closing redraw.
#pragma once
#include "pages/flood_options.h"
#include "platform/platform.h"

class LoadPages;

class FloodAnimation {
public:
    static constexpr DWORD kLoopAfterMs = 450;

    FloodAnimation(LoadPages& pages, HWND window, const FloodOptions& options, int loopSound);
    // Called with the last point processed before the frame.
    void Frame(int x, int y);
    // The last redraw and the end of the looping sound.
    void Finish();

private:
    LoadPages& pages_;
    HWND window_;
    const FloodOptions& options_;
    int loopSound_;
    DWORD lastRedraw_ = 0;
    DWORD deadline_ = 0;
    bool looping_ = false;
};
