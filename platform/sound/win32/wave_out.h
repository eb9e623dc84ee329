// The Windows sound-effect channel behind the host's AudioOut.
#pragma once
#include <memory>

#include "platform/core/host.h"

namespace platform::win32 {

// Null when the system has no wave output: the program then runs silent. With the call log on
// (call_log.h) the channel is there either way, so the tests see every call the program makes.
std::unique_ptr<AudioOut> CreateWaveChannel();

}  // namespace platform::win32
