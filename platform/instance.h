// Single instance: a per-user named marker and a 4-byte value shared by every process of the program.
#pragma once
#include "platform/types.h"

// Creates (or opens) the per-user named marker. The last error is ERROR_ALREADY_EXISTS when another
// running process of this user holds the name.
HANDLE CreateMutexA(void* security, BOOL initialOwner, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);

// The shared 4-byte area (zero until a process writes it). A window handle of another process read
// from here can be passed to IsIconic, ShowWindow, SetForegroundWindow and EnableWindow: the layer
// forwards those calls to that process over a per-user channel.
volatile DWORD& SharedInstanceData();
