// Single instance. The marker is an exclusive lock on a file in a private per-user folder (the
// runtime folder, else ~/.cache/pintaloo), held for the life of the process; the shared 4-byte value
// is a small mapped file beside it. A later process asks the running one to restore, raise and enable
// its window over a Unix socket there, and the running one answers only processes of its own user.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/instance/instance_watch.h"
#include "platform/core/kernel_handles.h"
#include "platform/window/window_system.h"
#include "platform/error.h"
#include "platform/instance.h"

namespace platform::core {
namespace {

struct InstanceState {
    KernelObject object{HandleKind::Mutex};
    std::string folder;
    bool folderChosen = false;  // tried once: an unguarded run says why only once
    std::string name;
    int lockFd = -1;
    int listenFd = -1;
    volatile DWORD* shared = nullptr;
    DWORD localFallback = 0;
};

// Never destroyed: the program's own static guard closes the marker during static destruction, after
// a function-local static made on its first use would already be gone.
InstanceState& State() {
    static InstanceState* state = new InstanceState;
    return *state;
}

bool PrivateFolder(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    return st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

// Made here when missing; used only when it is a real folder of this user that no one else may enter.
std::string OwnFolderIn(const std::string& base) {
    const std::string own = base + "/pintaloo-" + std::to_string(getuid());
    mkdir(own.c_str(), 0700);
    return PrivateFolder(own) ? own : std::string();
}

std::string Folder() {
    InstanceState& s = State();
    if (s.folderChosen) return s.folder;
    s.folderChosen = true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && PrivateFolder(runtime)) {
        s.folder = runtime;
        return s.folder;
    }
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') {
        const std::string base = std::string(home) + "/.cache";
        mkdir(base.c_str(), 0700);
        s.folder = OwnFolderIn(base);
        return s.folder;
    }
    // Another account may have made the usual name first (its own, or open to all): then the first of
    // a few fixed others that is this user's alone, so a later copy finds the same one and the guard
    // still holds; with none of them, the program runs unguarded rather than share another's folder.
    const std::string usual = "/tmp/pintaloo-" + std::to_string(getuid());
    for (int other = 0; other <= 8 && s.folder.empty(); ++other) {
        const std::string candidate = other == 0 ? usual : usual + "." + std::to_string(other);
        mkdir(candidate.c_str(), 0700);
        if (PrivateFolder(candidate)) s.folder = candidate;
    }
    if (s.folder.empty())
        std::fprintf(stderr, "pintaloo: %s is not a private folder of this user; running without the "
                             "single-instance guard\n", usual.c_str());
    else if (s.folder != usual)
        std::fprintf(stderr, "pintaloo: %s is not a private folder of this user; using %s\n", usual.c_str(),
                     s.folder.c_str());
    return s.folder;
}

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

std::string PathFor(const char* suffix) { return Folder() + "/" + State().name + suffix; }

void MapShared() {
    InstanceState& s = State();
    if (s.shared) return;
    if (s.name.empty()) s.name = SafeName(nullptr);
    if (!Folder().empty()) {
        int fd = open(PathFor(".shared").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            struct stat st {};
            if (fstat(fd, &st) == 0 && st.st_size < 4 && ftruncate(fd, 4) != 0) {
                close(fd);
                fd = -1;
            }
            if (fd >= 0) {
                void* p = mmap(nullptr, 4, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
                close(fd);
                if (p != MAP_FAILED) s.shared = static_cast<volatile DWORD*>(p);
            }
        }
    }
    if (!s.shared) s.shared = &s.localFallback;
}

sockaddr_un SocketAddress(bool* ok) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string path = PathFor(".sock");
    *ok = path.size() < sizeof(addr.sun_path);
    if (*ok) std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return addr;
}

void Listen() {
    InstanceState& s = State();
    bool ok = false;
    sockaddr_un addr = SocketAddress(&ok);
    if (!ok) return;
    unlink(addr.sun_path);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return;
    }
    s.listenFd = fd;
    StartChannelWatch(fd);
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

}  // namespace

void PollInstanceChannel() {
    for (const ChannelRequest& request : TakeChannelRequests()) {
        char op[16] = {};
        unsigned long id = 0;
        int arg = 0;
        if (std::sscanf(request.line.c_str(), "%15s %lu %d", op, &id, &arg) == 3) {
            const int result = Perform(op, static_cast<DWORD>(id), arg);
            char reply[32];
            const int n = std::snprintf(reply, sizeof(reply), "%d\n", result);
            // MSG_NOSIGNAL: a caller that already went away must not end this copy with SIGPIPE.
            if (send(request.fd, reply, static_cast<std::size_t>(n), MSG_NOSIGNAL | MSG_DONTWAIT) != n) {
                // The asking process went away; nothing to do.
            }
        }
        close(request.fd);
    }
}

bool ForwardWindowCall(DWORD remoteId, const char* op, int argument, int* result) {
    *result = 0;
    if (State().name.empty() || Folder().empty()) return false;
    bool ok = false;
    sockaddr_un addr = SocketAddress(&ok);
    if (!ok) return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool done = false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
        char line[96];
        int n = std::snprintf(line, sizeof(line), "%s %lu %d\n", op, static_cast<unsigned long>(remoteId), argument);
        std::string reply;
        if (send(fd, line, static_cast<std::size_t>(n), MSG_NOSIGNAL) == n && ReadLineWithin(fd, reply, 31, 2000)) {
            *result = std::atoi(reply.c_str());
            done = true;
        }
    }
    close(fd);
    return done;
}

BOOL CloseInstanceMarker(KernelObject* object) {
    InstanceState& s = State();
    if (object != &s.object || s.lockFd < 0) return FALSE;
    UnregisterKernelObject(&s.object);
    if (s.listenFd >= 0) {
        StopChannelWatch();
        close(s.listenFd);
        s.listenFd = -1;
        bool ok = false;
        sockaddr_un addr = SocketAddress(&ok);
        if (ok) unlink(addr.sun_path);
    }
    close(s.lockFd);
    s.lockFd = -1;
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
    if (s.lockFd >= 0) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return MarkerHandle();
    }
    s.name = SafeName(name);
    if (Folder().empty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    int fd = open(PathFor(".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    s.lockFd = fd;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        DWORD code = errno == EWOULDBLOCK ? ERROR_ALREADY_EXISTS : ERROR_ACCESS_DENIED;
        HANDLE h = MarkerHandle();
        SetLastError(code);
        return h;
    }
    // This process is the running instance: forget a window of an earlier run and take requests.
    MapShared();
    *s.shared = 0;
    Listen();
    HANDLE h = MarkerHandle();
    SetLastError(ERROR_SUCCESS);
    return h;
}

BOOL ReleaseMutex(HANDLE mutex) { return mutex == &State().object ? TRUE : FALSE; }

volatile DWORD& SharedInstanceData() {
    MapShared();
    return *State().shared;
}
