// The single-instance service over POSIX. The marker is an exclusive lock on a file in a private
// per-user folder (the runtime folder, else ~/.cache/pintaloo-UID), held for the life of the process;
// the shared 4-byte value is a small mapped file beside it. The channel is a Unix socket there, and
// the running copy answers only processes of its own user (instance_watch.h).
#include <fcntl.h>
#include <pwd.h>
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

#include "platform/instance/linux/instance_watch.h"
#include "platform/instance/system_instance.h"

namespace platform::core {
namespace {

struct PosixInstance {
    std::string folder;
    bool folderChosen = false;  // tried once: an unguarded run says why only once
    int lockFd = -1;
    int listenFd = -1;
    std::string listenPath;
};

// Never destroyed: the program's own static guard closes the marker during static destruction, after
// a function-local static made on its first use would already be gone.
PosixInstance& State() {
    static PosixInstance* state = new PosixInstance;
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
    PosixInstance& s = State();
    if (s.folderChosen) return s.folder;
    s.folderChosen = true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && PrivateFolder(runtime)) {
        s.folder = runtime;
        return s.folder;
    }
    // The home's cache, from HOME or else from the account itself (a service started without HOME).
    const char* home = std::getenv("HOME");
    const passwd* account = home && home[0] == '/' ? nullptr : getpwuid(getuid());
    if (!(home && home[0] == '/') && account && account->pw_dir && account->pw_dir[0] == '/') home = account->pw_dir;
    if (home && home[0] == '/') {
        const std::string base = std::string(home) + "/.cache";
        mkdir(base.c_str(), 0700);
        s.folder = OwnFolderIn(base);
        if (!s.folder.empty()) return s.folder;
    }
    // Another account may have made the usual name first (its own, or open to all): then the first of
    // a few fixed others that is this user's alone, so a later copy finds the same one; with none of
    // them there is no marker nor channel, and the lock on the working folder alone keeps a second
    // copy off the pages: never another's folder.
    const std::string usual = "/tmp/pintaloo-" + std::to_string(getuid());
    for (int other = 0; other <= 8 && s.folder.empty(); ++other) {
        const std::string candidate = other == 0 ? usual : usual + "." + std::to_string(other);
        mkdir(candidate.c_str(), 0700);
        if (PrivateFolder(candidate)) s.folder = candidate;
    }
    if (s.folder.empty())
        std::fprintf(stderr, "pintaloo: %s is not a private folder of this user; a second start cannot "
                             "bring this one forward\n", usual.c_str());
    else if (s.folder != usual)
        std::fprintf(stderr, "pintaloo: %s is not a private folder of this user; using %s\n", usual.c_str(),
                     s.folder.c_str());
    return s.folder;
}

// The socket's address for name; false when there is no folder or the path does not fit.
bool SocketAddress(const std::string& name, sockaddr_un& addr) {
    const std::string folder = Folder();
    if (folder.empty()) return false;
    addr = sockaddr_un{};
    addr.sun_family = AF_UNIX;
    const std::string path = folder + "/" + name + ".sock";
    if (path.size() >= sizeof(addr.sun_path)) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

}  // namespace

MarkerOpen SystemOpenMarker(const std::string& name) {
    PosixInstance& s = State();
    const std::string folder = Folder();
    if (folder.empty()) return MarkerOpen::Unavailable;
    const int fd = open((folder + "/" + name + ".lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return MarkerOpen::Unavailable;
    s.lockFd = fd;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? MarkerOpen::HeldByAnother : MarkerOpen::Refused;
    return MarkerOpen::Owned;
}

void SystemCloseMarker() {
    PosixInstance& s = State();
    if (s.lockFd < 0) return;
    close(s.lockFd);
    s.lockFd = -1;
}

volatile DWORD* SystemMapShared(const std::string& name) {
    const std::string folder = Folder();
    if (folder.empty()) return nullptr;
    int fd = open((folder + "/" + name + ".shared").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) == 0 && st.st_size < 4 && ftruncate(fd, 4) != 0) {
        close(fd);
        return nullptr;
    }
    void* p = mmap(nullptr, 4, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    return p == MAP_FAILED ? nullptr : static_cast<volatile DWORD*>(p);
}

void SystemOpenChannel(const std::string& name) {
    PosixInstance& s = State();
    sockaddr_un addr{};
    if (s.listenFd >= 0 || !SocketAddress(name, addr)) return;
    unlink(addr.sun_path);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    // The system's largest backlog: a burst of real starts waits its turn instead of being refused.
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(fd, SOMAXCONN) != 0) {
        close(fd);
        return;
    }
    s.listenFd = fd;
    s.listenPath = addr.sun_path;
    StartChannelWatch(fd);
}

void SystemCloseChannel() {
    PosixInstance& s = State();
    if (s.listenFd < 0) return;
    StopChannelWatch();
    close(s.listenFd);
    s.listenFd = -1;
    unlink(s.listenPath.c_str());
}

void SystemForgetPlaceForTests() {
    PosixInstance& s = State();
    s.folder.clear();
    s.folderChosen = false;
}

std::vector<ChannelRequest> SystemTakeRequests() { return TakeChannelRequests(); }

void SystemAnswer(std::intptr_t connection, const std::string* answer) {
    const int fd = static_cast<int>(connection);
    // MSG_NOSIGNAL: a caller that already went away must not end this copy with SIGPIPE.
    if (answer != nullptr &&
        send(fd, answer->data(), answer->size(), MSG_NOSIGNAL | MSG_DONTWAIT) != static_cast<ssize_t>(answer->size())) {
        // The asking process went away; nothing to do.
    }
    close(fd);
}

bool SystemAsk(const std::string& name, const std::string& request, std::string& answer) {
    sockaddr_un addr{};
    if (!SocketAddress(name, addr)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool done = false;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
        send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size()))
        done = ReadLineWithin(fd, answer, kLongestAnswer, kAnswerDeadlineMs);
    close(fd);
    return done;
}

}  // namespace platform::core
