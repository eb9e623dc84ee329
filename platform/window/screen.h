// The one 1024 x 768 screen surface every window draws into, and when it is presented.
#pragma once
#include "platform/gdi/gdi_objects.h"

namespace platform::core {

Surface& Screen();
// Something was drawn on the screen; it is presented the next time the window thread waits.
void MarkScreenDrawn();
// True while a drawing waits to be presented.
bool ScreenDirty();
// Presents the screen if it changed and the last present is at least one display refresh ago
// (or at once when force is set).
void PresentIfDue(bool force = false);

}  // namespace platform::core
