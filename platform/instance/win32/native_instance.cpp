#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/files/win32/native_files.h"
#include "platform/instance/win32/native_instance.h"

namespace platform::win32 {
namespace {

HANDLE mutexHandle = nullptr;
HANDLE mappingHandle = nullptr;

// Without the Global\ prefix a name lives in the user's own session, as the single instance means.
std::u16string SessionName(const char* name, const char* suffix) {
    std::string full = std::string(name && *name ? name : "Pintaloo") + suffix;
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

namespace {

// Marks our requests among whatever else WM_COPYDATA may bring.
constexpr ULONG_PTR kRequestTag = 0x5A32304Eu;  // "Z20N"
RequestHandler requestHandler = nullptr;
// The answer travels in the result: bit 32 says there is one, the low 32 bits hold the number the
// answer line carries (the window calls' results are numbers).
constexpr LRESULT kAnswered = LRESULT{1} << 32;

}  // namespace

void SetRequestHandler(RequestHandler handler) { requestHandler = handler; }

bool HandleRequestMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam, std::intptr_t* result) {
    if (message != WM_COPYDATA) return false;
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data || data->dwData != kRequestTag) return false;
    *result = 0;
    if (!requestHandler || data->cbData == 0 || data->cbData > 256 || !data->lpData) return true;
    std::string request(static_cast<const char*>(data->lpData), data->cbData);
    std::string answer;
    if (requestHandler(request, &answer))
        *result = kAnswered | static_cast<LRESULT>(static_cast<std::uint32_t>(std::atoi(answer.c_str())));
    return true;
}

bool AskRunningCopy(const std::string& request, int timeoutMs, std::string* answer) {
    HWND running = FindWindowW(L"Pintaloo20Window", nullptr);
    if (!running) return false;
    // This process was just started by the user, so it may give the foreground away.
    DWORD pid = 0;
    GetWindowThreadProcessId(running, &pid);
    if (pid) AllowSetForegroundWindow(pid);
    COPYDATASTRUCT data{};
    data.dwData = kRequestTag;
    data.cbData = static_cast<DWORD>(request.size());
    data.lpData = const_cast<char*>(request.data());
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG,
                             static_cast<UINT>(timeoutMs), &result))
        return false;
    if ((static_cast<LRESULT>(result) & kAnswered) == 0) return false;
    *answer = std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(result & 0xFFFFFFFFu)));
    return true;
}

}  // namespace platform::win32
