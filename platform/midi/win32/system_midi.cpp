// The MIDI output devices on Windows are the system's own midiOut devices (device 0 is the built-in
// GS wavetable synthesizer on a stock system), and the mapper is the system's mapper.
#include <atomic>
#include <cstdio>
#include <string>

#include "platform/midi/midi_backend.h"
#include "platform/core/win32/call_log.h"
#include "platform/midi/win32/native_midi.h"

namespace platform::midi {
namespace {

// Owns one open device handle: the destructor closes it, so dropping the unique_ptr from Open is
// what frees the device. number_ serves only the log lines, where %d shows the mapper, 0xFFFFFFFF,
// as -1.
class DevicePort final : public Port {
public:
    DevicePort(void* device, UINT number) : device_(device), number_(number) {}
    ~DevicePort() override {
        const unsigned r = win32::CloseMidiDevice(device_);
        win32::LogCall("midiOutClose %d -> %u", static_cast<int>(number_), r);
    }
    void Send(DWORD message) override {
        const unsigned r = win32::SendMidiMessage(device_, message);
        // The status byte is the lowest, so note-on 90, key 3C, velocity 7F is the value
        // 0x007F3C90 and is logged as 7F3C90.
        win32::LogCall("midiOutShortMsg %d %06X -> %u", static_cast<int>(number_), static_cast<unsigned>(message), r);
    }
    void Reset() override {
        const unsigned r = win32::ResetMidiDevice(device_);
        win32::LogCall("midiOutReset %d -> %u", static_cast<int>(number_), r);
    }

private:
    void* device_;
    UINT number_;
};

class WindowsBackend final : public Backend {
public:
    UINT Count() override {
        const unsigned n = win32::MidiDeviceCount();
        win32::LogCall("midiOutGetNumDevs -> %u", n);
        return n;
    }
    bool Name(UINT device, char* name, std::size_t size) override {
        std::string found;
        // snprintf with size 0 would write not even a terminator, so an empty buffer counts as
        // failure.
        if (!win32::MidiDeviceName(device, &found) || size == 0) return false;
        // A name that does not fit is cut to size - 1 bytes and still terminated.
        std::snprintf(name, size, "%s", found.c_str());
        return true;
    }
    std::unique_ptr<Port> Open(UINT device) override {
        unsigned error = 0;
        void* handle = win32::OpenMidiDevice(device, &error);
        // Logged before the null check so that refused opens appear with their error code.
        win32::LogCall("midiOutOpen %d -> %u", static_cast<int>(device), error);
        if (!handle) return nullptr;
        return std::make_unique<DevicePort>(handle, device);
    }
};

// Null means the system's devices. The pointer is not owned: whoever installs a backend must
// uninstall it before destroying it.
std::atomic<Backend*> installed{nullptr};

}  // namespace

void SetBackend(Backend* backend) { installed.store(backend); }

// The choice is made afresh at each call, so SetBackend(nullptr) brings the system devices back.
// Ports already open stay with the backend that made them.
Backend& CurrentBackend() {
    if (Backend* backend = installed.load()) return *backend;
    static WindowsBackend* system = new WindowsBackend;  // never destroyed, as the other platforms'
    return *system;
}

}  // namespace platform::midi
