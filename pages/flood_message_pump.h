// The messages a flood dispatches while it runs. The flood holds the page buffer and the window, so
// only what cannot replace the page, start another flood or destroy the window is dispatched; a
// close, quit or end-of-session request waits until the flood has ended.
#pragma once
#include "platform/platform.h"

enum class FloodMessageAction { Dispatch, Drop, Defer };

FloodMessageAction ClassifyFloodMessage(UINT message);

class FloodMessagePump {
public:
    FloodMessagePump() = default;
    // Posts the deferred requests again, in the order they came.
    ~FloodMessagePump();
    FloodMessagePump(const FloodMessagePump&) = delete;
    FloodMessagePump& operator=(const FloodMessagePump&) = delete;

    // Takes at most one pending message of the thread.
    void PumpOne();

private:
    static constexpr int kMaxDeferred = 8;
    MSG deferred_[kMaxDeferred]{};
    int deferredCount_ = 0;
};
