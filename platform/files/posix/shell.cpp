/*
 * Provides two Windows calls on top of the Unix environment and stderr. SHGetFolderPathA serves
 * only CSIDL_APPDATA, which ConfigFolder derives from XDG_CONFIG_HOME or else HOME. The caller's
 * buffer must hold kMaxPath bytes, and a failure leaves it an empty string.
 */
#include "platform/shell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kMaxPath = 260;

// An unset or relative $XDG_CONFIG_HOME is ignored, as the XDG rules ask.
HRESULT ConfigFolder(char* path) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    int n;
    if (config && config[0] == '/') {
        n = std::snprintf(path, kMaxPath, "%s", config);
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/') return E_FAIL;
        n = std::snprintf(path, kMaxPath, "%s/.config", home);
    }
    if (n < 0) return E_FAIL;
    // snprintf returns the length it needed, so 259 characters fit with the terminator and 260
    // mean the path was cut.
    if (static_cast<std::size_t>(n) >= kMaxPath) return E_FILENAME_EXCED_RANGE;
    // Drops trailing slashes, "/a/cfg//" becoming "/a/cfg", but keeps a lone "/".
    for (std::size_t end = std::strlen(path); end > 1 && path[end - 1] == '/'; --end) path[end - 1] = 0;
    return S_OK;
}

}  // namespace

HRESULT SHGetFolderPathA(HWND, int folder, HANDLE, DWORD, LPSTR path) {
    if (!path) return E_INVALIDARG;
    path[0] = 0;
    if (folder != CSIDL_APPDATA) return E_INVALIDARG;
    const HRESULT result = ConfigFolder(path);
    if (result != S_OK) path[0] = 0;
    return result;
}

void OutputDebugStringA(LPCSTR text) {
    if (!text) return;
    std::fputs(text, stderr);
    const std::size_t length = std::strlen(text);
    if (length == 0 || text[length - 1] != '\n') std::fputc('\n', stderr);
}
