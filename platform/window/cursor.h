// The object behind a cursor or icon handle.
#pragma once
#include <string>
#include <vector>

#include "platform/core/host.h"

struct HCURSOR__ {
    bool system = false;
    platform::SystemCursor which = platform::SystemCursor::Arrow;  // system cursors
    std::string name;                      // the resource name it came from ("EditCursor"), for tests
    std::vector<std::uint32_t> pixels;     // 0xAARRGGBB, top row first
    platform::CursorImage image;           // points into pixels
};

namespace platform::core {
// Checks a cursor handle; null for anything that is not a live cursor.
HCURSOR__* FindCursor(HCURSOR handle);
}
