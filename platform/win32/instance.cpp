// The single instance (platform/instance.h) on Windows: the session's named mutex, the 4-byte value
// in a named file mapping, and a later start's window calls performed by the running copy, which
// receives them as a window message on its own window thread.
#include "platform/instance.h"

#include <cstring>
#include <string>

#include "platform/core/kernel_handles.h"
#include "platform/window/window_system.h"
#include "platform/error.h"
#include "platform/win32/call_log.h"
#include "platform/win32/native_instance.h"

namespace platform::core {
namespace {

struct InstanceState {
    KernelObject object{HandleKind::Mutex};
    std::string name = "Pintaloo";
    bool open = false;
    volatile DWORD* shared = nullptr;
    DWORD localFallback = 0;
};

InstanceState& State() {
    static InstanceState* state = new InstanceState;  // the program's static guard closes it late
    return *state;
}

int Perform(std::uint32_t op, std::uint32_t id, int arg) {
    HWND hwnd = ULongToHwnd(id);
    win32::LogCall("perform %u %u %d", op, id, arg);
    if (!FindWindow(hwnd)) return 0;
    switch (op) {
    case win32::kForwardIconic: return IsIconic(hwnd);
    case win32::kForwardShow: return ShowWindow(hwnd, arg);
    case win32::kForwardForeground: return SetForegroundWindow(hwnd);
    case win32::kForwardEnable: return EnableWindow(hwnd, arg);
    default: return 0;
    }
}

BOOL CloseInstanceMarker(KernelObject* object) {
    InstanceState& s = State();
    if (object != &s.object || !s.open) return FALSE;
    UnregisterKernelObject(&s.object);
    s.open = false;
    return win32::CloseNamedMutex() ? TRUE : FALSE;
}

HANDLE MarkerHandle() {
    InstanceState& s = State();
    static bool registered = false;
    if (!registered) {
        RegisterHandleCloser(HandleKind::Mutex, CloseInstanceMarker);
        registered = true;
    }
    RegisterKernelObject(&s.object);
    return &s.object;
}

void MapShared() {
    InstanceState& s = State();
    if (s.shared) return;
    volatile std::uint32_t* shared = win32::MapSharedValue(s.name.c_str());
    s.shared = shared ? reinterpret_cast<volatile DWORD*>(shared) : &s.localFallback;
}

}  // namespace

// The requests come through the window's messages; there is no channel to poll.
void PollInstanceChannel() {}

bool ForwardWindowCall(DWORD remoteId, const char* op, int argument, int* result) {
    std::uint32_t code = 0;
    if (!std::strcmp(op, "iconic")) code = win32::kForwardIconic;
    else if (!std::strcmp(op, "show")) code = win32::kForwardShow;
    else if (!std::strcmp(op, "foreground")) code = win32::kForwardForeground;
    else if (!std::strcmp(op, "enable")) code = win32::kForwardEnable;
    *result = 0;
    const bool answered = code != 0 && win32::ForwardToRunningCopy(code, remoteId, argument, result);
    win32::LogCall("forward %s %u %d -> %s %d", op, static_cast<unsigned>(remoteId), argument,
                   answered ? "answered" : "unanswered", *result);
    return answered;
}

void InstallInstanceForwarding() { win32::SetForwardHandler(&Perform); }

}  // namespace platform::core

using namespace platform::core;

HANDLE CreateMutexA(void* security, BOOL initialOwner, LPCSTR name) {
    InstanceState& s = State();
    if (s.open) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return MarkerHandle();
    }
    s.name = name && *name ? name : "Pintaloo";
    bool existed = false;
    std::uint32_t error = 0;
    if (!platform::win32::OpenNamedMutex(s.name.c_str(), &existed, &error)) {
        SetLastError(error);
        return nullptr;
    }
    s.open = true;
    MapShared();
    if (!existed) *s.shared = 0;  // forget a window of an earlier run
    HANDLE h = MarkerHandle();
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

BOOL ReleaseMutex(HANDLE mutex) { return mutex == &State().object ? TRUE : FALSE; }

volatile DWORD& SharedInstanceData() {
    MapShared();
    return *State().shared;
}
