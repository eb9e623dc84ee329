// Where the screen goes in the window and where a click there lands: plain arithmetic, shared by
// the painting and the mouse.
#include <algorithm>

#include "platform/win32/native_window.h"

namespace platform::win32 {

ScreenPlacement PlaceScreen(int clientWidth, int clientHeight, int screenWidth, int screenHeight) {
    ScreenPlacement p;
    if (clientWidth <= 0 || clientHeight <= 0) return p;
    // The larger scale that keeps the whole screen inside the client area.
    if (static_cast<long long>(clientWidth) * screenHeight <= static_cast<long long>(clientHeight) * screenWidth) {
        p.width = clientWidth;
        p.height = static_cast<int>(static_cast<long long>(clientWidth) * screenHeight / screenWidth);
    } else {
        p.height = clientHeight;
        p.width = static_cast<int>(static_cast<long long>(clientHeight) * screenWidth / screenHeight);
    }
    p.x = (clientWidth - p.width) / 2;
    p.y = (clientHeight - p.height) / 2;
    return p;
}

void ClientToScreenPixel(const ScreenPlacement& place, int screenWidth, int screenHeight, int* x, int* y) {
    if (place.width <= 0 || place.height <= 0) {
        *x = *y = 0;
        return;
    }
    long long sx = static_cast<long long>(*x - place.x) * screenWidth / place.width;
    long long sy = static_cast<long long>(*y - place.y) * screenHeight / place.height;
    *x = static_cast<int>(std::clamp<long long>(sx, 0, screenWidth - 1));
    *y = static_cast<int>(std::clamp<long long>(sy, 0, screenHeight - 1));
}

}  // namespace platform::win32
