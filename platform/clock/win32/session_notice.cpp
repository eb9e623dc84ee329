// On Windows the end of the session is a window message, not a signal: the host's window turns
// WM_ENDSESSION into EndSessionNow (platform/win32/native_window.cpp), so there is nothing to install.
#include "platform/clock/session_end.h"

namespace platform::core {

void InstallSessionEndSignals() {}

}  // namespace platform::core
