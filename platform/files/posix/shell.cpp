/*
 * Answers the shell's application-data folder from the environment, and sends debug text to
 * stderr, ending the line where the text does not.
 */
#include "platform/shell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kMaxPath = 260;

// An unset or relative $XDG_CONFIG_HOME is ignored, as the XDG rules ask.
bool ConfigFolder(char* path) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    int n;
    if (config && config[0] == '/') {
        n = std::snprintf(path, kMaxPath, "%s", config);
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return false;
        n = std::snprintf(path, kMaxPath, "%s/.config", home);
    }
    // snprintf returns the length the whole path needs, so 260 or more means it was cut short, and
    // a cut path is refused.
    if (n < 0 || static_cast<std::size_t>(n) >= kMaxPath) return false;
    // Trailing slashes go, but a lone "/" stays: "/cfg//" becomes "/cfg".
    for (std::size_t end = std::strlen(path); end > 1 && path[end - 1] == '/'; --end) path[end - 1] = 0;
    return true;
}

}  // namespace

// The caller's buffer must hold 260 characters; it is left as an empty string on failure.
HRESULT SHGetFolderPathA(HWND, int folder, HANDLE, DWORD, LPSTR path) {
    if (!path) return E_INVALIDARG;
    path[0] = 0;
    if (folder != CSIDL_APPDATA) return E_INVALIDARG;
    if (!ConfigFolder(path)) {
        path[0] = 0;
        return E_FAIL;
    }
    return S_OK;
}

void OutputDebugStringA(LPCSTR text) {
    if (!text) return;
    std::fputs(text, stderr);
    const std::size_t length = std::strlen(text);
    if (length == 0 || text[length - 1] != '\n') std::fputc('\n', stderr);
}
