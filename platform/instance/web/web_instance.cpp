// The single-instance marker in the browser. The page takes the site's Web Lock before the program
// starts and refuses a second tab itself (site/pintaloo-page.js), so the program that runs is always
// the only one: the marker is always its own, and there is never another process to forward to.
#include <string>

#include "platform/core/kernel_handles.h"
#include "platform/instance/instance_channel.h"
#include "platform/error.h"
#include "platform/instance.h"

namespace platform::core {
namespace {

struct InstanceState {
    KernelObject object{HandleKind::Mutex};
    bool held = false;
    DWORD shared = 0;
};

InstanceState& State() {
    static InstanceState* state = new InstanceState;  // never destroyed, as the static guard closes it late
    return *state;
}

BOOL CloseMarker(KernelObject* object) {
    InstanceState& s = State();
    if (object != &s.object || !s.held) return FALSE;
    UnregisterKernelObject(&s.object);
    s.held = false;
    return TRUE;
}

}  // namespace

void PollInstanceChannel() {}

bool ForwardWindowCall(DWORD, const char*, int, int* result) {
    *result = 0;
    return false;
}

}  // namespace platform::core

using namespace platform::core;

HANDLE CreateMutexA(void*, BOOL, LPCSTR) {
    InstanceState& s = State();
    static bool registered = false;
    if (!registered) {
        RegisterHandleCloser(HandleKind::Mutex, CloseMarker);
        registered = true;
    }
    const bool again = s.held;
    s.held = true;
    RegisterKernelObject(&s.object);
    SetLastError(again ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return &s.object;
}

BOOL ReleaseMutex(HANDLE mutex) { return mutex == &State().object ? TRUE : FALSE; }

volatile DWORD& SharedInstanceData() { return State().shared; }
