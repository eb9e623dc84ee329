// Opening, reading and writing files over POSIX. Share modes become flock locks, which belong to the
// open file, so two handles of one process exclude each other as two processes do.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/kernel_handles.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/files/posix/posix_errors.h"
#include "platform/files/posix/posix_owners.h"
#include "platform/files/system_files.h"

namespace platform::core {
namespace {

// A missing file in a missing folder is a missing path: the caller tells "make the folder" from
// "make the file" by it.
void FailOpen(int error, const std::string& path) {
    if (error == ENOENT) {
        const std::size_t slash = path.rfind('/');
        const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        struct stat info {};
        if (::stat(parent.c_str(), &info) != 0) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return;
        }
    }
    // A named pipe opened for writing with no reader, or a socket: not a file, as for a folder.
    if (error == ENXIO) {
        SetLastError(ERROR_ACCESS_DENIED);
        return;
    }
    FailWithErrno(error);
}

int CloseAndFail(int fd, DWORD code) {
    ::close(fd);
    SetLastError(code);
    return -1;
}

int OpenFlags(const FileOpen& how) {
    int flags = how.access == FileAccess::Read ? O_RDONLY : how.access == FileAccess::Write ? O_WRONLY : O_RDWR;
    if (how.creation == FileCreation::CreateNew) flags |= O_CREAT | O_EXCL;
    if (how.creation == FileCreation::OpenOrCreate) flags |= O_CREAT;
    return flags;
}

}  // namespace

void FailWithErrno(int error) { SetLastError(ErrorFromErrno(error)); }

int SystemOpenFile(const std::string& path, const FileOpen& how) {
    // O_NONBLOCK keeps a named pipe from holding the open until a writer comes; regular files
    // ignore it, and it is taken off again below.
    const int fd = ::open(path.c_str(), OpenFlags(how) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) {
        FailOpen(errno, path);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) return CloseAndFail(fd, ErrorFromErrno(errno));
    if (!S_ISREG(info.st_mode)) return CloseAndFail(fd, ERROR_ACCESS_DENIED);
    const int statusFlags = ::fcntl(fd, F_GETFL);
    if (statusFlags != -1) ::fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK);
    if (how.lock != FileLock::None) {
        const int operation = (how.lock == FileLock::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
        int result;
        do {
            result = ::flock(fd, operation);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            const int error = errno;
            return CloseAndFail(fd, error == EWOULDBLOCK ? ERROR_SHARING_VIOLATION : ErrorFromErrno(error));
        }
    }
    if (how.truncate && ::ftruncate(fd, 0) != 0) return CloseAndFail(fd, ErrorFromErrno(errno));
    if (how.creation != FileCreation::OpenExisting) GiveToFolderOwner(fd, path);
    return fd;
}

int SystemCreateNewFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd >= 0) {
        GiveToFolderOwner(fd, path);
        return fd;
    }
    // A new file is missing only when its folder is: a missing path, as for any open.
    if (errno == ENOENT) SetLastError(ERROR_PATH_NOT_FOUND);
    else if (errno == EEXIST) SetLastError(ERROR_FILE_EXISTS);
    else FailWithErrno(errno);
    return -1;
}

long SystemRead(int file, void* buffer, std::size_t count) {
    for (;;) {
        const ssize_t got = ::read(file, buffer, count);
        if (got >= 0) return static_cast<long>(got);
        if (errno == EINTR) continue;
        FailWithErrno(errno);
        return -1;
    }
}

long SystemWrite(int file, const void* buffer, std::size_t count) {
    for (;;) {
        const ssize_t put = ::write(file, buffer, count);
        if (put >= 0) return static_cast<long>(put);
        if (errno == EINTR) continue;
        FailWithErrno(errno);
        return -1;
    }
}

std::int64_t SystemSeek(int file, std::int64_t offset, int origin) {
    const int whence = origin == FILE_BEGIN ? SEEK_SET : origin == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(file, static_cast<off_t>(offset), whence);
    if (position < 0) {
        FailWithErrno(errno);
        return -1;
    }
    return position;
}

std::int64_t SystemFileSize(int file) {
    struct stat info {};
    if (::fstat(file, &info) != 0) {
        FailWithErrno(errno);
        return -1;
    }
    return info.st_size;
}

bool SystemFlush(int file) {
    if (::fsync(file) == 0) return true;
    FailWithErrno(errno);
    return false;
}

bool SystemClose(int file) {
    if (::close(file) == 0) return true;
    FailWithErrno(errno);
    return false;
}

}  // namespace platform::core
