// The one 1024 x 768 screen surface every window draws into, and when it is presented.
#pragma once

namespace platform::core {

struct Surface;  // the graphics service's, included below

Surface& Screen();
// Something was drawn on the screen; it is presented the next time the window thread waits.
void MarkScreenDrawn();
// True while a drawing waits to be presented.
bool ScreenDirty();
// Presents the screen if it changed and the last present is at least one display refresh ago
// (or at once when force is set).
void PresentIfDue(bool force = false);

}  // namespace platform::core

// After the declarations: the graphics service's drawing marks this screen, so its header includes
// this one back.
#include "platform/gdi/public.h"
