// Single instance: the named marker, the shared 4-byte value and the channel's protocol. A later
// process asks the running one to restore, raise and enable its window: one request line
// "OPERATION WINDOW ARGUMENT", answered with one line holding the call's result. Where the marker,
// the value and the channel live is the system part's (system_instance.h).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/kernel_handles.h"
#include "platform/instance/instance_channel.h"
#include "platform/window/public.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/instance.h"
#include "platform/instance/system_instance.h"

namespace platform::core {
namespace {

struct InstanceState {
    KernelObject object{HandleKind::Mutex};
    std::string name;
    bool markerOpen = false;
    volatile DWORD* shared = nullptr;
    DWORD localFallback = 0;
};

// Never destroyed: the program's own static guard closes the marker during static destruction, after
// a function-local static made on its first use would already be gone.
InstanceState& State() {
    static InstanceState* state = new InstanceState;
    return *state;
}

// The marker's name as a file name any system accepts.
std::string SafeName(LPCSTR name) {
    std::string out;
    for (const char* p = name ? name : "pintaloo"; *p && out.size() < 100; ++p) {
        char c = *p;
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        out.push_back(ok ? c : '_');
    }
    if (out.empty() || out[0] == '.') out.insert(0, "n");
    return out;
}

void MapShared() {
    InstanceState& s = State();
    if (s.shared) return;
    if (s.name.empty()) s.name = SafeName(nullptr);
    s.shared = SystemMapShared(s.name);
    if (!s.shared) s.shared = &s.localFallback;
}

int Perform(const char* op, DWORD id, int arg) {
    HWND hwnd = ULongToHwnd(id);
    if (!FindWindow(hwnd)) return 0;
    if (!std::strcmp(op, "iconic")) return IsIconic(hwnd);
    if (!std::strcmp(op, "show")) return ShowWindow(hwnd, arg);
    if (!std::strcmp(op, "foreground")) return SetForegroundWindow(hwnd);
    if (!std::strcmp(op, "enable")) return EnableWindow(hwnd, arg);
    return 0;
}

// The answer to one request line, or false when the line is not a request.
bool Answer(const std::string& line, std::string& answer) {
    char op[16] = {};
    unsigned long id = 0;
    int arg = 0;
    if (std::sscanf(line.c_str(), "%15s %lu %d", op, &id, &arg) != 3) return false;
    const int result = Perform(op, static_cast<DWORD>(id), arg);
    char reply[32];
    const int n = std::snprintf(reply, sizeof(reply), "%d\n", result);
    answer.assign(reply, static_cast<std::size_t>(n));
    return true;
}

}  // namespace

void PollInstanceChannel() {
    for (const ChannelRequest& request : SystemTakeRequests()) {
        std::string answer;
        SystemAnswer(request.connection, Answer(request.line, answer) ? &answer : nullptr);
    }
}

void ResetInstanceForTests() {
    InstanceState& s = State();
    if (s.markerOpen) {
        UnregisterKernelObject(&s.object);
        SystemCloseChannel();
        SystemCloseMarker();
        s.markerOpen = false;
    }
    // The mapping of an earlier place is left as it is: it is 4 bytes, and unmapping is the system
    // part's.
    s.shared = nullptr;
    s.localFallback = 0;
    s.name.clear();
    SystemForgetPlaceForTests();
}

bool ForwardWindowCall(DWORD remoteId, const char* op, int argument, int* result) {
    *result = 0;
    if (State().name.empty()) return false;
    char line[96];
    const int n = std::snprintf(line, sizeof(line), "%s %lu %d\n", op, static_cast<unsigned long>(remoteId), argument);
    std::string reply;
    if (!SystemAsk(State().name, std::string(line, static_cast<std::size_t>(n)), reply)) return false;
    *result = std::atoi(reply.c_str());
    return true;
}

BOOL CloseInstanceMarker(KernelObject* object) {
    InstanceState& s = State();
    if (object != &s.object || !s.markerOpen) return FALSE;
    UnregisterKernelObject(&s.object);
    SystemCloseChannel();
    SystemCloseMarker();
    platform::ReleaseWorkFolder();
    s.markerOpen = false;
    return TRUE;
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

}  // namespace platform::core

using namespace platform::core;

HANDLE CreateMutexA(void* security, BOOL initialOwner, LPCSTR name) {
    InstanceState& s = State();
    if (s.markerOpen) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return MarkerHandle();
    }
    s.name = SafeName(name);
    const MarkerOpen opened = SystemOpenMarker(s.name);
    // The marker's files can be deleted from under a running copy (a cleaner of the runtime folder
    // or of /tmp); the lock on the working folder cannot, and two copies must never share one page
    // folder.
    const platform::WorkFolderHold folder = platform::HoldWorkFolder();
    if (folder == platform::WorkFolderHold::HeldByAnother && opened != MarkerOpen::HeldByAnother) {
        // The running copy's marker and channel are gone: it cannot be asked to come forward.
        std::fprintf(stderr, "pintaloo: Pintaloo is already running in this folder; this start ends and "
                             "leaves the pages to it\n");
        s.markerOpen = opened != MarkerOpen::Unavailable;
        SetLastError(ERROR_ALREADY_EXISTS);
        return s.markerOpen ? MarkerHandle() : nullptr;
    }
    if (opened == MarkerOpen::Unavailable) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    s.markerOpen = true;
    if (opened != MarkerOpen::Owned) {
        HANDLE h = MarkerHandle();
        SetLastError(opened == MarkerOpen::HeldByAnother ? ERROR_ALREADY_EXISTS : ERROR_ACCESS_DENIED);
        return h;
    }
    // This process is the running instance: forget a window of an earlier run and take requests.
    MapShared();
    *s.shared = 0;
    SystemOpenChannel(s.name);
    HANDLE h = MarkerHandle();
    SetLastError(ERROR_SUCCESS);
    return h;
}

BOOL ReleaseMutex(HANDLE mutex) { return mutex == &State().object ? TRUE : FALSE; }

volatile DWORD& SharedInstanceData() {
    MapShared();
    return *State().shared;
}
