// Memory blocks.
#pragma once
#include "platform/types.h"

// Declares Win32-style memory block calls and their flags; GMEM_FIXED is zero, so it adds no bit
// and GPTR equals GMEM_ZEROINIT.
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);  // null on success
HLOCAL LocalAlloc(UINT flags, std::size_t bytes);
