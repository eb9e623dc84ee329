// Paths, locks, whole reads and writes for both families of file calls, over the system part's
// single reads and writes; and the full-disk fault seam, which every system's writes go through.
#include "platform/files/file_io.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/files/system_files.h"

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

}  // namespace

std::string HostPath(LPCSTR path) {
    // Every path the program names passes here: a relative one is looked up in the working folder
    // as it is now, which may have been made again since the program started.
    const bool relative = path[0] != '/' && path[0] != '\\' && !(path[0] != '\0' && path[1] == ':');
    if (relative) SystemFollowWorkFolder();
    std::string out(path);
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

FileLock LockFor(bool writes, bool denyRead, bool denyWrite) {
    if (writes || denyRead) return FileLock::Exclusive;
    return denyWrite ? FileLock::Shared : FileLock::None;
}

int OpenFile(LPCSTR path, const FileOpen& how) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    return SystemOpenFile(HostPath(path), how);
}

long ReadAll(int file, void* buffer, std::size_t count) {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const long got = SystemRead(file, out + done, count - done);
        if (got < 0) return -1;
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long>(done);
}

long WriteAll(int file, const void* buffer, std::size_t count) {
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const std::size_t allowed = WriteAllowance(count - done);
        if (allowed == 0) {
            SetLastError(ERROR_DISK_FULL);
            return -1;
        }
        const long put = SystemWrite(file, in + done, allowed);
        if (put < 0) return -1;
        done += static_cast<std::size_t>(put);
    }
    return static_cast<long>(done);
}

}  // namespace platform::core

void platform::FailFileWritesAfter(long long bytes) { platform::core::writeBudget.store(bytes < 0 ? -1 : bytes); }
