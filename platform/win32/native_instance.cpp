/*
 * Tells a first start in a session from a later one and lets the later one act on the running
 * copy's window. A mutex's name marks the running copy, a 4-byte mapping holds a value both
 * processes can see, and a window message carries requests. ForwardToRunningCopy packs a request
 * and waits for the answer; HandleForward unpacks it in the other process and calls the installed
 * handler. The handles and the handler are globals without a lock.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "platform/win32/native_files.h"
#include "platform/win32/native_instance.h"

namespace platform::win32 {
namespace {

HANDLE mutexHandle = nullptr;
HANDLE mappingHandle = nullptr;
ForwardHandler forwardHandler = nullptr;

// Without the Global\ prefix a name lives in the user's own session, as the single instance means.
std::u16string SessionName(const char* name, const char* suffix) {
    std::string full = std::string(name && *name ? name : "Pintaloo") + suffix;
    // A backslash separates namespaces in object names: "Global\Paint" becomes "Global_Paint" and
    // so stays in the session.
    for (char& c : full)
        if (c == '\\') c = '_';
    return WidePath(full.c_str());
}

}  // namespace

bool OpenNamedMutex(const char* name, bool* existed, std::uint32_t* error) {
    if (mutexHandle) {
        *existed = true;
        return true;
    }
    const std::u16string wide = SessionName(name, "");
    // Created unowned, since the name's existence is the whole signal. An existing mutex also
    // yields a handle, so the last error must be read before any other call.
    HANDLE h = CreateMutexW(nullptr, FALSE, reinterpret_cast<const wchar_t*>(wide.c_str()));
    if (!h) {
        if (error) *error = GetLastError();
        return false;
    }
    *existed = GetLastError() == ERROR_ALREADY_EXISTS;
    mutexHandle = h;
    return true;
}

bool CloseNamedMutex() {
    if (!mutexHandle) return false;
    CloseHandle(mutexHandle);
    mutexHandle = nullptr;
    return true;
}

// The name counts until the mapping exists; later calls return the same view.
volatile std::uint32_t* MapSharedValue(const char* name) {
    if (!mappingHandle) {
        const std::u16string wide = SessionName(name, "-shared");
        mappingHandle = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4,
                                           reinterpret_cast<const wchar_t*>(wide.c_str()));
        if (!mappingHandle) return nullptr;
    }
    // Kept for the life of the process, as the mapping is.
    static void* view = MapViewOfFile(mappingHandle, FILE_MAP_ALL_ACCESS, 0, 0, 4);
    return static_cast<volatile std::uint32_t*>(view);
}

unsigned ForwardMessage() {
    static const UINT message = RegisterWindowMessageW(L"Pintaloo20-ForwardWindowCall");
    return message;
}

bool ForwardToRunningCopy(std::uint32_t op, std::uint32_t windowId, int argument, int* result) {
    *result = 0;
    HWND running = FindWindowW(L"Pintaloo20Window", nullptr);
    if (!running) return false;
    // This process was just started by the user, so it may give the foreground away.
    DWORD pid = 0;
    GetWindowThreadProcessId(running, &pid);
    if (pid) AllowSetForegroundWindow(pid);
    // Show (2) with argument 9 gives 0x20009. The argument keeps 16 bits, so it must lie within
    // -32768 to 32767.
    const WPARAM wParam = (static_cast<WPARAM>(op) << 16) | static_cast<WPARAM>(argument & 0xFFFF);
    DWORD_PTR answer = 0;
    // A copy that hangs or needs over two seconds counts as unanswered, and *result stays 0.
    if (!SendMessageTimeoutW(running, ForwardMessage(), wParam, static_cast<LPARAM>(windowId), SMTO_ABORTIFHUNG, 2000,
                             &answer))
        return false;
    *result = static_cast<int>(answer);
    return true;
}

void SetForwardHandler(ForwardHandler handler) { forwardHandler = handler; }

int HandleForward(std::uintptr_t wParam, std::intptr_t lParam) {
    if (!forwardHandler) return 0;
    const auto op = static_cast<std::uint32_t>(wParam >> 16);
    // Sign extended, so 0xFFFF arrives as -1 again.
    const auto argument = static_cast<int>(static_cast<std::int16_t>(wParam & 0xFFFF));
    return forwardHandler(op, static_cast<std::uint32_t>(lParam), argument);
}

}  // namespace platform::win32
