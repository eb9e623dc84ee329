// PlaySound from memory: one channel, a new sound replaces the one playing, the fill sound loops.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

#include "platform/sound/win32/native_sound.h"

namespace platform::win32 {

bool HasWaveOutput() { return waveOutGetNumDevs() > 0; }

bool PlayWaveFromMemory(const std::uint8_t* data, std::size_t size, bool loop) {
    (void)size;  // PlaySound reads the length from the RIFF header
    const DWORD flags = SND_MEMORY | SND_ASYNC | SND_NODEFAULT | (loop ? SND_LOOP : 0);
    return PlaySoundA(reinterpret_cast<LPCSTR>(data), nullptr, flags) != FALSE;
}

void StopWaveSound() { PlaySoundA(nullptr, nullptr, 0); }

}  // namespace platform::win32
