// A host with a clock the test sets, a recorded sound channel (or none), and nothing else.
#pragma once
#include <cstdint>

#include "platform/null/quiet_host.h"
#include "platform/null/recording_audio.h"

class FakeHost : public platform::headless::QuietHost {
public:
    explicit FakeHost(bool withAudio = true) : QuietHost(withAudio ? &audio : nullptr) { platform::SetHost(this); }
    ~FakeHost() override { platform::SetHost(nullptr); }

    platform::RecordingAudio audio{[this] { return now_; }};
};
