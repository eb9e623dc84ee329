// The sound-effect channel through Web Audio: the page decodes the WAVE and plays it on one source
// node, a new sound replacing the one playing. Browsers start audio only after a gesture, so a sound
// asked for before the first tap or key is left out, as on a machine whose sound is not ready yet.
#pragma once
#include <memory>

#include "platform/core/host.h"

namespace platform::web {

std::unique_ptr<AudioOut> CreateWebAudio();

}  // namespace platform::web
