// Exclusive full-screen use of the display, over the host's desktop full-screen mode.
#include "platform/core/host.h"
#include "platform/window/public.h"
#include "platform/display.h"

namespace platform::core {
namespace {

// Release deletes the object, so it must come from new, as DirectDrawCreate makes it, and not be
// used afterwards. Release leaves the display mode alone: call RestoreDisplayMode first to leave
// full screen.
class FullScreenDisplay final : public IDirectDraw {
public:
    HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) override {
        if (!FindWindow(hwnd) || !(flags & DDSCL_FULLSCREEN)) return DDERR_GENERIC;
        return DD_OK;
    }
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bits) override {
        // One mode is accepted, 1024 x 768 at 32 bits; 800 x 600 is refused before the host is
        // touched.
        if (width != kScreenWidth || height != kScreenHeight || bits != 32) return DDERR_GENERIC;
        Host* host = HostOrNull();
        if (!host || !host->SetFullScreen(true)) return DDERR_GENERIC;
        switched_ = true;
        return DD_OK;
    }
    HRESULT RestoreDisplayMode() override {
        // Without a successful SetDisplayMode before it, or on a second call, this does nothing
        // and still returns DD_OK.
        if (switched_) {
            if (Host* host = HostOrNull()) host->SetFullScreen(false);
            switched_ = false;
        }
        return DD_OK;
    }
    ULONG Release() override {
        delete this;
        return 0;
    }

private:
    bool switched_ = false;
};

}  // namespace
}  // namespace platform::core

HRESULT DirectDrawCreate(void* driverGuid, LPDIRECTDRAW* out, void* outer) {
    if (!out || driverGuid || outer) return DDERR_GENERIC;
    *out = new platform::core::FullScreenDisplay();
    return DD_OK;
}
