// The user's folders and the debugger's output (platform/shell.h) on Windows: the real application
// data folder, and the debugger's channel as well as the error output.
#include "platform/shell.h"

#include <cstdio>
#include <cstring>

#include "platform/files/win32/native_files.h"
#include "platform/files/win32/work_folder.h"

HRESULT SHGetFolderPathA(HWND, int folder, HANDLE, DWORD, LPSTR path) {
    if (!path) return E_INVALIDARG;
    path[0] = 0;
    if (folder != CSIDL_APPDATA) return E_INVALIDARG;
    const std::string appData = platform::win32::ApplicationDataFolder();
    // At most 260 bytes with the terminator, as the system's call gives.
    if (appData.empty()) return E_FAIL;
    if (appData.size() >= 260) return E_FILENAME_EXCED_RANGE;
    std::memcpy(path, appData.c_str(), appData.size() + 1);
    return S_OK;
}

void OutputDebugStringA(LPCSTR text) {
    if (!text) return;
    platform::win32::SendToDebugger(text);
    std::fputs(text, stderr);
    const std::size_t length = std::strlen(text);
    if (length == 0 || text[length - 1] != '\n') std::fputc('\n', stderr);
}
