// The user's folders and the debugger's output.
#pragma once
#include "platform/types.h"

// The per-user folder for settings: $XDG_CONFIG_HOME, else ~/.config.
constexpr int CSIDL_APPDATA = 0x001A;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
// The folder's path does not fit in 260 bytes (the system's ERROR_FILENAME_EXCED_RANGE).
constexpr HRESULT E_FILENAME_EXCED_RANGE = static_cast<HRESULT>(0x800700CE);

// path receives the folder (at most 260 bytes with its terminator), without a trailing separator.
// E_FAIL when there is no such folder, E_FILENAME_EXCED_RANGE when its path is too long.
HRESULT SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path);

// One line for whoever watches the program: its error output here.
void OutputDebugStringA(LPCSTR text);
