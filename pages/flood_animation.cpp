/*
 * Paces and shows the frames of a flood that runs elsewhere: the constructor starts the clock,
 * Frame is called as the flood advances, and Finish must come last to show the end state and stop
 * the loop.
 */
#include "pages/flood_animation.h"

#include "music/sound_effects.h"
#include "pages/load_pages.h"

FloodAnimation::FloodAnimation(LoadPages& pages, HWND window, const FloodOptions& options, int loopSound)
    : pages_(pages), window_(window), options_(options), loopSound_(loopSound) {
    if (!options_.frames) return;
    lastRedraw_ = GetTickCount();
    deadline_ = lastRedraw_ + kLoopAfterMs;
}

void FloodAnimation::Frame(int x, int y) {
    if (options_.frameObserver) options_.frameObserver(options_.observerContext, x, y);
    if (!options_.frames) return;
    // One frame per step of the clock, each shown within the step it was drawn in.
    const DWORD now = WaitForTickAfter(lastRedraw_);
    lastRedraw_ = now;
    // A start at 1000 sets the deadline to 1450: a frame at 1450 changes nothing, one at 1451
    // starts the loop.
    if (!looping_ && now > deadline_) {
        PlaySoundEffectLooped(loopSound_);
        looping_ = true;
    }
    pages_.DrawPicDibToWindow(window_);
    GdiFlush();
}

void FloodAnimation::Finish() {
    if (!options_.frames) return;
    pages_.DrawPicDibToWindow(window_);
    GdiFlush();
    if (looping_) StopSoundEffects();
}
