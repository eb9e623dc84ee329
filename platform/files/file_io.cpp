// Opening, reading and writing over POSIX for both families of file calls. Share modes become flock
// locks, which belong to the open file, so two handles of one process exclude each other as two
// processes do.
#include "platform/files/file_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>

#include "platform/core/kernel_handles.h"
#include "platform/error.h"
#include "platform/files.h"

namespace platform::core {
namespace {

// Bytes the writes may still put on disk before the seam's full disk; negative when it is off.
std::atomic<std::int64_t> writeBudget{-1};

// How many of `wanted` bytes the next write may take: all of them while the seam is off, and 0 once
// the pretended disk is full.
std::size_t WriteAllowance(std::size_t wanted) {
    std::int64_t budget = writeBudget.load();
    for (;;) {
        if (budget < 0) return wanted;
        const auto granted =
            static_cast<std::size_t>(std::min<std::int64_t>(budget, static_cast<std::int64_t>(wanted)));
        if (writeBudget.compare_exchange_weak(budget, budget - static_cast<std::int64_t>(granted))) return granted;
    }
}

// A missing file in a missing folder is a missing path, as the original platform tells them apart.
void FailOpen(int error, const std::string& hostPath) {
    if (error == ENOENT) {
        const std::size_t slash = hostPath.rfind('/');
        const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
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

void CloseAndFail(int fd, DWORD code) {
    ::close(fd);
    SetLastError(code);
}

}  // namespace

std::string HostPath(LPCSTR path) {
    std::string out(path);
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

void FailWithErrno(int error) { SetLastError(ErrorFromErrno(error)); }

FileLock LockFor(bool writes, bool denyRead, bool denyWrite) {
    if (writes || denyRead) return FileLock::Exclusive;
    return denyWrite ? FileLock::Shared : FileLock::None;
}

int OpenLocked(LPCSTR path, int flags, FileLock lock, bool truncate) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    const std::string hostPath = HostPath(path);
    // O_NONBLOCK keeps a named pipe from holding the open until a writer comes; regular files
    // ignore it, and it is taken off again below.
    const int fd = ::open(hostPath.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) {
        FailOpen(errno, hostPath);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        CloseAndFail(fd, ErrorFromErrno(error));
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        CloseAndFail(fd, ERROR_ACCESS_DENIED);
        return -1;
    }
    const int statusFlags = ::fcntl(fd, F_GETFL);
    if (statusFlags != -1) ::fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK);
    if (lock != FileLock::None) {
        const int operation = (lock == FileLock::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
        int result;
        do {
            result = ::flock(fd, operation);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            const int error = errno;
            CloseAndFail(fd, error == EWOULDBLOCK ? ERROR_SHARING_VIOLATION : ErrorFromErrno(error));
            return -1;
        }
    }
    // Truncating only once the lock is held keeps a refused open from emptying another's file.
    if (truncate && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        CloseAndFail(fd, ErrorFromErrno(error));
        return -1;
    }
    return fd;
}

long ReadAll(int fd, void* buffer, std::size_t count) {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd, out + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            FailWithErrno(errno);
            return -1;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long>(done);
}

long WriteAll(int fd, const void* buffer, std::size_t count) {
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const std::size_t allowed = WriteAllowance(count - done);
        if (allowed == 0) {
            FailWithErrno(ENOSPC);
            return -1;
        }
        const ssize_t put = ::write(fd, in + done, allowed);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) {
            FailWithErrno(errno);
            return -1;
        }
        done += static_cast<std::size_t>(put);
    }
    return static_cast<long>(done);
}

}  // namespace platform::core

void platform::FailFileWritesAfter(long long bytes) { platform::core::writeBudget.store(bytes < 0 ? -1 : bytes); }
