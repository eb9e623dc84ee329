// The old-style file calls, and moving, deleting and the current folder, over POSIX.
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

#include "platform/files/file_io.h"
#include "platform/core/kernel_handles.h"
#include "platform/error.h"
#include "platform/files.h"

namespace {

using platform::core::FileLock;
using platform::core::HostPath;
using platform::core::LockFor;
using platform::core::OpenLocked;
using platform::core::ReadAll;
using platform::core::WriteAll;

void Fail(int error) { platform::core::FailWithErrno(error); }

// The descriptors _lopen and _lcreat handed out; other numbers are refused, never closed.
struct OpenFiles {
    std::mutex lock;
    std::unordered_set<int> fds;
};

OpenFiles& Files() {
    static OpenFiles* files = new OpenFiles;
    return *files;
}

bool IsOurFd(int fd) {
    OpenFiles& files = Files();
    std::lock_guard guard(files.lock);
    return files.fds.count(fd) != 0;
}

HFILE Remember(int fd) {
    if (fd < 0) return HFILE_ERROR;
    OpenFiles& files = Files();
    std::lock_guard guard(files.lock);
    files.fds.insert(fd);
    return fd;
}

constexpr char kTemporaryMark[] = ".new-";
constexpr std::size_t kTemporaryTail = 6;
constexpr char kNameCharacters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string RandomTail() {
    unsigned char bytes[kTemporaryTail] = {};
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // Only the name's uniqueness rests on it; O_EXCL keeps the open safe whatever it is.
        static unsigned counter = 0;
        const unsigned seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++counter;
        for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    std::string tail;
    for (unsigned char byte : bytes) tail.push_back(kNameCharacters[byte % (sizeof kNameCharacters - 1)]);
    return tail;
}

}  // namespace

bool platform::IsOurTemporaryName(const std::string& name) {
    if (EndsWith(name, ".q20.tmp") || EndsWith(name, ".q20.seeding") || EndsWith(name, ".mid.seeding")) return true;
    if (name.size() < 2 || name[0] != '.') return false;
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string::npos || mark < 2 || name.size() - mark - (sizeof kTemporaryMark - 1) != kTemporaryTail)
        return false;
    for (std::size_t i = mark + sizeof kTemporaryMark - 1; i < name.size(); ++i) {
        if (std::strchr(kNameCharacters, name[i]) == nullptr) return false;
    }
    return true;
}

HFILE platform::CreateTemporaryBeside(LPCSTR path, std::string& temporary) {
    temporary.clear();
    if (path == nullptr || *path == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    const std::string target = HostPath(path);
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string prefix = (folder == "/" ? "/" : folder + "/") + "." + name + kTemporaryMark;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = prefix + RandomTail();
        const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
            // A new file is missing only when its folder is: a missing path, as for any open.
            if (errno == ENOENT) SetLastError(ERROR_PATH_NOT_FOUND);
            else platform::core::FailWithErrno(errno);
            return HFILE_ERROR;
        }
        temporary = candidate;
        return Remember(fd);
    }
    SetLastError(ERROR_FILE_EXISTS);
    return HFILE_ERROR;
}

void platform::RemoveStaleTemporaries(LPCSTR folder) {
    if (folder == nullptr) return;
    const int dirFd = ::open(HostPath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    DIR* entries = ::fdopendir(dirFd);
    if (entries == nullptr) {
        ::close(dirFd);
        return;
    }
    while (const dirent* entry = ::readdir(entries)) {
        const std::string name = entry->d_name;
        if (!IsOurTemporaryName(name)) continue;
        struct stat info {};
        // A folder of that name is not ours; a link is removed, never followed.
        if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(info.st_mode)) continue;
        ::unlinkat(dirFd, name.c_str(), 0);
    }
    ::closedir(entries);
}

HFILE _lopen(LPCSTR path, int mode) {
    const int access = mode & 0x3;
    const int share = mode & 0x70;
    if (access > OF_READWRITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    const int flags = access == OF_READ ? O_RDONLY : access == OF_WRITE ? O_WRONLY : O_RDWR;
    const bool denyRead = share == OF_SHARE_EXCLUSIVE || share == OF_SHARE_DENY_READ;
    const bool denyWrite = share == OF_SHARE_EXCLUSIVE || share == OF_SHARE_DENY_WRITE;
    return Remember(OpenLocked(path, flags, LockFor(access != OF_READ, denyRead, denyWrite), false));
}

HFILE _lcreat(LPCSTR path, int attributes) {
    return Remember(OpenLocked(path, O_RDWR | O_CREAT, FileLock::Exclusive, true));
}

long _hread(HFILE file, void* buffer, long count) {
    if (!IsOurFd(file) || count < 0 || (buffer == nullptr && count > 0)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return HFILE_ERROR;
    }
    return ReadAll(file, buffer, static_cast<std::size_t>(count));
}

long _hwrite(HFILE file, LPCCH buffer, long count) {
    if (!IsOurFd(file) || count < 0 || (buffer == nullptr && count > 0)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return HFILE_ERROR;
    }
    return WriteAll(file, buffer, static_cast<std::size_t>(count));
}

UINT _lread(HFILE file, void* buffer, UINT count) {
    if (!IsOurFd(file) || (buffer == nullptr && count > 0)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<UINT>(HFILE_ERROR);
    }
    return static_cast<UINT>(ReadAll(file, buffer, count));
}

UINT _lwrite(HFILE file, LPCCH buffer, UINT count) {
    if (!IsOurFd(file) || (buffer == nullptr && count > 0)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<UINT>(HFILE_ERROR);
    }
    return static_cast<UINT>(WriteAll(file, buffer, count));
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    if (!IsOurFd(file) || origin < FILE_BEGIN || origin > FILE_END) {
        SetLastError(IsOurFd(file) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return HFILE_ERROR;
    }
    const int whence = origin == FILE_BEGIN ? SEEK_SET : origin == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(file, offset, whence);
    if (position < 0) {
        Fail(errno);
        return HFILE_ERROR;
    }
    if (position > 0x7FFFFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    return static_cast<LONG>(position);
}

HFILE _lclose(HFILE file) {
    {
        OpenFiles& files = Files();
        std::lock_guard guard(files.lock);
        if (files.fds.erase(file) == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return HFILE_ERROR;
        }
    }
    if (::close(file) != 0) {
        Fail(errno);
        return HFILE_ERROR;
    }
    return 0;
}

int _commit(HFILE file) {
    if (!IsOurFd(file)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    if (::fsync(file) != 0) {
        Fail(errno);
        return -1;
    }
    return 0;
}

BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
    if (from == nullptr || to == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string source = HostPath(from);
    const std::string target = HostPath(to);
    const bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
    // A rename ignores the target's mode bits; a read-only page is its owner's choice to keep.
    struct stat existing {};
    if (replace && ::lstat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        (existing.st_mode & S_IWUSR) == 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const unsigned int renameFlags = replace ? 0u : RENAME_NOREPLACE;
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), renameFlags) != 0) {
        const int error = errno;
        SetLastError(error == EEXIST ? ERROR_ALREADY_EXISTS : platform::core::ErrorFromErrno(error));
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFileA(LPCSTR path) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string hostPath = HostPath(path);
    struct stat info {};
    if (::lstat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (::unlink(hostPath.c_str()) != 0) {
        Fail(errno);
        return FALSE;
    }
    return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    std::string cwd(PATH_MAX, '\0');
    if (::getcwd(cwd.data(), cwd.size()) == nullptr) {
        Fail(errno);
        return 0;
    }
    cwd.resize(std::strlen(cwd.c_str()));
    // Too small a buffer gets nothing and learns the size it needs, terminator included.
    if (buffer == nullptr || size < cwd.size() + 1) return static_cast<DWORD>(cwd.size() + 1);
    std::memcpy(buffer, cwd.c_str(), cwd.size() + 1);
    return static_cast<DWORD>(cwd.size());
}
