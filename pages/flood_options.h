// What a flood does besides changing the pixels. The product keeps everything on; benchmarks
// measure the flood's own work with the frames and the message checks off, and tests watch where
// each frame falls.
#pragma once

struct FloodOptions {
    bool frames = true;    // redraws paced on the clock, and the looping sound
    bool messages = true;  // one pending message dispatched per step
    bool sounds = true;    // the start sound
    // Told the last point processed before each frame, whether or not frames are drawn.
    void (*frameObserver)(void* context, int x, int y) = nullptr;
    void* observerContext = nullptr;
};
