// Exclusive full-screen use of the display. The user's display resolution is never changed: the
// 1024 x 768 screen is scaled to the desktop, keeping its proportions.
#pragma once
#include "platform/types.h"

namespace platform {
// The screen every window draws into, in pixels.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
}  // namespace platform

constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr DWORD DDSCL_FULLSCREEN = 0x1;
constexpr DWORD DDSCL_EXCLUSIVE = 0x10;
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

struct IDirectDraw {
    virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) = 0;
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) = 0;
    virtual HRESULT RestoreDisplayMode() = 0;
    virtual ULONG Release() = 0;

protected:
    virtual ~IDirectDraw() = default;
};
using LPDIRECTDRAW = IDirectDraw*;

HRESULT DirectDrawCreate(void* driverGuid, LPDIRECTDRAW* out, void* outer);
