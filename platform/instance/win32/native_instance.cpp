#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#include <string>

#include "platform/files/win32/public.h"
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
// The answer travels in the result's low 32 bits, all that reaches a 32-bit program (and all there
// is in a 32-bit copy's LRESULT): bit 30 says there is one, bits 0-29 hold the number the answer line
// carries as a 30-bit signed number (the window calls answer 0, 1 or a previous show state).
constexpr std::uint32_t kAnswered = 1u << 30;
constexpr std::uint32_t kNumberBits = kAnswered - 1;
constexpr long kLargest = (1l << 29) - 1;

bool EncodeAnswer(const std::string& line, LRESULT* result) {
    char* end = nullptr;
    const long number = std::strtol(line.c_str(), &end, 10);
    if (end == line.c_str() || number > kLargest || number < -kLargest - 1) return false;
    *result = static_cast<LRESULT>(kAnswered | (static_cast<std::uint32_t>(number) & kNumberBits));
    return true;
}

bool DecodeAnswer(DWORD_PTR result, std::string* answer) {
    const auto low = static_cast<std::uint32_t>(result & 0xFFFFFFFFu);
    if ((low & ~kNumberBits) != kAnswered) return false;
    // Sign-extends bit 29.
    const std::int32_t number = static_cast<std::int32_t>((low & kNumberBits) << 2) >> 2;
    *answer = std::to_string(number);
    return true;
}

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
    LRESULT encoded = 0;
    if (requestHandler(request, &answer) && EncodeAnswer(answer, &encoded)) *result = encoded;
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
    return DecodeAnswer(result, answer);
}

}  // namespace platform::win32
