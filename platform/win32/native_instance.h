// The single-instance objects of Windows, seen through plain C++ types (the seam beside
// native_window.h): a named mutex in the user's session, a named 4-byte file mapping, and the
// running copy's window reached with a registered message.
#pragma once
#include <cstdint>

namespace platform::win32 {

// Creates or opens the session's named mutex. False with *error when it cannot be made; otherwise
// *existed says whether another process of this session already held the name. One per process.
bool OpenNamedMutex(const char* name, bool* existed, std::uint32_t* error);
bool CloseNamedMutex();
// The shared 4-byte value of the session's named mapping (name + "-shared"); null when there is none.
volatile std::uint32_t* MapSharedValue(const char* name);

// Asks the running copy's window to perform a window call for this process: op is one of the
// ForwardOp codes. False when no running copy answered.
enum ForwardOp : std::uint32_t { kForwardIconic = 1, kForwardShow, kForwardForeground, kForwardEnable };
bool ForwardToRunningCopy(std::uint32_t op, std::uint32_t windowId, int argument, int* result);
// The running copy's side: called on the window thread with each request. Set once at start.
using ForwardHandler = int (*)(std::uint32_t op, std::uint32_t windowId, int argument);
void SetForwardHandler(ForwardHandler handler);
// The window message the requests come as (the native window hands it to the handler).
unsigned ForwardMessage();
int HandleForward(std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace platform::win32
