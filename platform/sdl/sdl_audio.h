// The product's sound-effect channel on the one SDL audio device, which the music shares.
#pragma once
#include <memory>

#include "platform/core/host.h"

// Opens the audio device at 44100 Hz, stereo, 16-bit. Null when there is no device or the audio
// server refuses: the program then runs silently.
std::unique_ptr<platform::AudioOut> CreateSdlAudio();
