// The single-instance objects of Windows, seen through plain C++ types (a seam header, as
// native_window.h is to the host): a named mutex in the user's session, a named 4-byte file
// mapping, and the running copy's window reached with WM_COPYDATA.
#pragma once
#include <cstdint>
#include <string>

namespace platform::win32 {

// Creates or opens the session's named mutex. False with *error when it cannot be made; otherwise
// *existed says whether another process of this session already held the name. One per process.
bool OpenNamedMutex(const char* name, bool* existed, std::uint32_t* error);
bool CloseNamedMutex();
// The shared 4-byte value of the session's named mapping (name + "-shared"); null when there is none.
volatile std::uint32_t* MapSharedValue(const char* name);

// Hands one request line to the running copy's window (WM_COPYDATA) and takes its answer line;
// false when no running copy answered within the deadline.
bool AskRunningCopy(const std::string& request, int timeoutMs, std::string* answer);
// The running copy's side: called on its window thread with each request line; false for no answer.
using RequestHandler = bool (*)(const std::string& request, std::string* answer);
void SetRequestHandler(RequestHandler handler);
// The window procedure's part: true when the message was a request, with what to return.
bool HandleRequestMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t* result);

}  // namespace platform::win32
