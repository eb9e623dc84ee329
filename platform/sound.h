// Sound effects from WAVE data in memory, on one channel: a new sound replaces the one playing.
#pragma once
#include "platform/types.h"

constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002;
constexpr DWORD SND_MEMORY = 0x0004;
constexpr DWORD SND_LOOP = 0x0008;
constexpr DWORD SND_PURGE = 0x0040;

// sound: the WAVE data when SND_MEMORY is given; null stops whatever plays.
BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);

// The volume of the sound effects: the low word left, the high word right, 0 (silent) to 0xFFFF
// (as recorded). A null device is the output PlaySoundA plays on; sounds started later take it.
struct HWAVEOUT__;
using HWAVEOUT = HWAVEOUT__*;
MMRESULT waveOutSetVolume(HWAVEOUT device, DWORD volume);
MMRESULT waveOutGetVolume(HWAVEOUT device, DWORD* volume);
