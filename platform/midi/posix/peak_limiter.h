// A look-ahead peak limiter for the mix of music and effects: the signal is delayed by a few
// milliseconds while the gain ramps down ahead of each peak that would pass the ceiling, and
// recovers slowly after it. The gain is smooth, so a wave is turned down, never flattened.
#pragma once
#include <cstdint>
#include <vector>

namespace platform::midi {

class PeakLimiter {
public:
    // lookAheadFrames: the delay, and the length of the ramp down to a peak.
    PeakLimiter(int sampleRate, float ceiling, int lookAheadFrames, double releaseSeconds);

    // One frame in (a sum that may pass 16 bits), the frame lookAheadFrames earlier out.
    void Process(int left, int right, std::int16_t* out);
    int LookAheadFrames() const { return window_ - 1; }

private:
    float ceiling_;
    int window_;  // frames the gain looks at: the delay and the peak's own frame
    float release_;
    std::vector<int> delayed_;  // interleaved, window_ frames
    // The gains each frame needs, their running minimum (a queue of frames, each gain smaller
    // than the ones after it), the released gain and its running sum over the window.
    std::vector<float> queueGain_;
    std::vector<std::int64_t> queueFrame_;
    int queueHead_ = 0, queueSize_ = 0;
    std::vector<float> held_;
    double heldSum_;
    float heldGain_ = 1.0f;
    std::int64_t frame_ = 0;
};

}  // namespace platform::midi
