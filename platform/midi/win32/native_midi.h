// The MIDI output devices and the multimedia timer of WINMM, seen through plain C++ types (a seam
// header, as native_window.h is to the host).
#pragma once
#include <cstdint>
#include <string>

namespace platform::win32 {

unsigned MidiDeviceCount();
bool MidiDeviceName(unsigned device, std::string* name);  // UTF-8
// device may be 0xFFFFFFFF, the mapper. Null when the device cannot be opened.
void* OpenMidiDevice(unsigned device, unsigned* error);
unsigned SendMidiMessage(void* device, std::uint32_t message);
unsigned ResetMidiDevice(void* device);
unsigned CloseMidiDevice(void* device);

using TimerTick = void (*)(void* context);
// A periodic (or one-shot) timer on the system's multimedia timer thread; 0 when refused. Stopping
// returns once the tick no longer runs.
unsigned StartMultimediaTimer(unsigned periodMs, bool periodic, TimerTick tick, void* context);
bool StopMultimediaTimer(unsigned id);
unsigned BeginTimerPeriod(unsigned ms);
unsigned EndTimerPeriod(unsigned ms);
unsigned MinTimerPeriod();

}  // namespace platform::win32
