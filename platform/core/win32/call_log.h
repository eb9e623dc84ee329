// A log of the sound and music calls the program makes to Windows, for the tests under Wine, which
// has no sound or MIDI device to hear them on. Off unless PINTALOO_WINMM_LOG names a file; one line
// per call, appended. Plain C++ on both sides of the seam.
#pragma once

namespace platform::win32 {

bool CallLogOn();
void LogCall(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));

}  // namespace platform::win32
