// The graphics service as the other services see it: its objects and surfaces, drawing into them, and
// reading BMP data.
#pragma once
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_bmp.h"
