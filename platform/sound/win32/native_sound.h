// The sound-effect calls of WINMM, seen through plain C++ types (a seam header, as native_window.h
// is to the host).
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::win32 {

// Whether the system has a wave output at all; without one the program runs silent.
bool HasWaveOutput();
// Plays a whole WAVE file from memory, replacing what plays; the data stays alive while it plays.
bool PlayWaveFromMemory(const std::uint8_t* data, std::size_t size, bool loop);
void StopWaveSound();

}  // namespace platform::win32
