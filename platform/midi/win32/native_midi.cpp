#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

#include <map>
#include <memory>
#include <mutex>

#include "platform/files/win32/native_files.h"
#include "platform/midi/win32/native_midi.h"

namespace platform::win32 {

unsigned MidiDeviceCount() { return midiOutGetNumDevs(); }

bool MidiDeviceName(unsigned device, std::string* name) {
    MIDIOUTCAPSW caps{};
    if (midiOutGetDevCapsW(device, &caps, sizeof(caps)) != MMSYSERR_NOERROR) return false;
    *name = Utf8FromWide(reinterpret_cast<const char16_t*>(caps.szPname));
    return true;
}

void* OpenMidiDevice(unsigned device, unsigned* error) {
    HMIDIOUT out = nullptr;
    const MMRESULT r = midiOutOpen(&out, device, 0, 0, CALLBACK_NULL);
    if (error) *error = r;
    return r == MMSYSERR_NOERROR ? out : nullptr;
}

unsigned SendMidiMessage(void* device, std::uint32_t message) {
    return midiOutShortMsg(static_cast<HMIDIOUT>(device), message);
}

unsigned ResetMidiDevice(void* device) { return midiOutReset(static_cast<HMIDIOUT>(device)); }

unsigned CloseMidiDevice(void* device) {
    midiOutReset(static_cast<HMIDIOUT>(device));
    return midiOutClose(static_cast<HMIDIOUT>(device));
}

namespace {

struct TickTarget {
    TimerTick tick;
    void* context;
};

void CALLBACK OnTimer(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* target = reinterpret_cast<TickTarget*>(user);
    target->tick(target->context);
}

std::mutex targetsLock;
std::map<unsigned, std::unique_ptr<TickTarget>>& Targets() {
    static auto* targets = new std::map<unsigned, std::unique_ptr<TickTarget>>;
    return *targets;
}

}  // namespace

unsigned StartMultimediaTimer(unsigned periodMs, bool periodic, TimerTick tick, void* context) {
    auto target = std::make_unique<TickTarget>(TickTarget{tick, context});
    const UINT kind = (periodic ? TIME_PERIODIC : TIME_ONESHOT) | TIME_CALLBACK_FUNCTION | TIME_KILL_SYNCHRONOUS;
    const MMRESULT id = timeSetEvent(periodMs, 1, OnTimer, reinterpret_cast<DWORD_PTR>(target.get()), kind);
    if (id == 0) return 0;
    std::lock_guard guard(targetsLock);
    Targets()[id] = std::move(target);
    return id;
}

// With TIME_KILL_SYNCHRONOUS the tick has finished when timeKillEvent returns, so its target goes.
bool StopMultimediaTimer(unsigned id) {
    const bool stopped = timeKillEvent(id) == TIMERR_NOERROR;
    std::lock_guard guard(targetsLock);
    Targets().erase(id);
    return stopped;
}

unsigned BeginTimerPeriod(unsigned ms) { return timeBeginPeriod(ms); }
unsigned EndTimerPeriod(unsigned ms) { return timeEndPeriod(ms); }

unsigned MinTimerPeriod() {
    TIMECAPS caps{};
    return timeGetDevCaps(&caps, sizeof(caps)) == TIMERR_NOERROR ? caps.wPeriodMin : 1;
}

}  // namespace platform::win32
