// The working folder held open and locked over POSIX: an exclusive flock on a descriptor of the
// folder itself, which nothing can delete from under the running copy, unlike a lock file.
#include "platform/files/posix/posix_work_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/files/system_files.h"

namespace platform::core {
namespace {

struct HeldFolder {
    int fd = -1;
    std::string name;  // absolute, as it was when held
};

// Never destroyed: the guard releases it during static destruction.
HeldFolder& Held() {
    static HeldFolder* held = new HeldFolder;
    return *held;
}

bool Lock(int fd) {
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

}  // namespace

FolderHold SystemHoldWorkFolder() {
    SystemReleaseWorkFolder();
    char name[PATH_MAX];
    if (::getcwd(name, sizeof name) == nullptr) return FolderHold::Unsupported;
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return FolderHold::Unsupported;
    if (!Lock(fd)) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? FolderHold::HeldByAnother : FolderHold::Unsupported;
    }
    Held().fd = fd;
    Held().name = name;
    return FolderHold::Held;
}

void SystemReleaseWorkFolder() {
    HeldFolder& held = Held();
    if (held.fd >= 0) ::close(held.fd);
    held.fd = -1;
    held.name.clear();
}

void SystemFollowWorkFolder() {
    HeldFolder& held = Held();
    struct stat now {};
    if (held.fd < 0 || ::fstat(held.fd, &now) != 0 || now.st_nlink > 0) return;
    // Removed: a folder made again under the name is this copy's only if it is this user's and no
    // other copy took it meanwhile.
    const int fd = ::open(held.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat found {};
    if (::fstat(fd, &found) != 0 || found.st_uid != ::geteuid() || !Lock(fd) || ::fchdir(fd) != 0) {
        ::close(fd);
        return;
    }
    ::close(held.fd);
    held.fd = fd;
}

bool HeldWorkFolderName(std::string& name) {
    if (Held().fd < 0) return false;
    name = Held().name;
    return true;
}

}  // namespace platform::core
