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

// A waveOut stream of 16-bit mono samples at `rate`, fed with `blocks` blocks of `frames` each
// that the caller fills in turn. Null when no wave output opens.
struct WaveStream;
WaveStream* OpenWaveStream(unsigned rate, int blocks, int frames);
void CloseWaveStream(WaveStream* stream);
// The block's samples to fill, or null while the device still plays it.
std::int16_t* FreeWaveBlock(WaveStream* stream, int block);
void QueueWaveBlock(WaveStream* stream, int block);
// Waits until a queued block has played, at most timeoutMs.
void WaitForWaveBlock(WaveStream* stream, unsigned timeoutMs);

}  // namespace platform::win32
