#include "platform/midi/posix/peak_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform::midi {

PeakLimiter::PeakLimiter(int sampleRate, float ceiling, int lookAheadFrames, double releaseSeconds)
    : ceiling_(ceiling),
      window_(lookAheadFrames + 1),
      release_(float(std::exp(-1.0 / (releaseSeconds * sampleRate)))),
      delayed_(std::size_t(window_) * 2, 0),
      queueGain_(std::size_t(window_)),
      queueFrame_(std::size_t(window_)),
      held_(std::size_t(window_), 1.0f),
      heldSum_(window_) {}

void PeakLimiter::Process(int left, int right, std::int16_t* out) {
    const float peak = float(std::max(std::abs(left), std::abs(right)));
    const float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;
    // The smallest gain needed over the window (this frame and the lookahead before it): the head
    // of a queue in which each gain is smaller than those after it.
    if (queueSize_ > 0 && queueFrame_[std::size_t(queueHead_)] <= frame_ - window_) {
        queueHead_ = (queueHead_ + 1) % window_;
        --queueSize_;
    }
    while (queueSize_ > 0 && queueGain_[std::size_t((queueHead_ + queueSize_ - 1) % window_)] >= need) --queueSize_;
    const std::size_t tail = std::size_t((queueHead_ + queueSize_) % window_);
    queueGain_[tail] = need;
    queueFrame_[tail] = frame_;
    ++queueSize_;
    const float lowest = queueGain_[std::size_t(queueHead_)];
    // Down at once, up along the release; the average over the window then ramps every change
    // across it, and stays at or under what the frame leaving the delay needs: each gain averaged
    // was the lowest over a window that holds that frame.
    heldGain_ = lowest < heldGain_ ? lowest : lowest + (heldGain_ - lowest) * release_;
    const std::size_t slot = std::size_t(frame_ % window_);
    heldSum_ += double(heldGain_) - double(held_[slot]);
    held_[slot] = heldGain_;
    const float gain = std::min(1.0f, float(heldSum_ / window_));
    delayed_[2 * slot] = left;
    delayed_[2 * slot + 1] = right;
    const std::size_t leaving = std::size_t((frame_ + 1) % window_);  // lookAheadFrames ago
    ++frame_;
    // The clamp only guards against the running sum's rounding.
    const long limit = std::lrint(ceiling_);
    out[0] = static_cast<std::int16_t>(std::clamp(std::lrint(float(delayed_[2 * leaving]) * gain), -limit, limit));
    out[1] = static_cast<std::int16_t>(std::clamp(std::lrint(float(delayed_[2 * leaving + 1]) * gain), -limit, limit));
}

}  // namespace platform::midi
