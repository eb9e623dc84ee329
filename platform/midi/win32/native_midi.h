// The MIDI output devices of WINMM, seen through plain C++ types (a seam header, as native_window.h
// is to the host).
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

}  // namespace platform::win32
