// The handle file calls (CreateFileA and its family) over POSIX: a file handle is a kernel object
// holding a descriptor, so CloseHandle closes it like any other.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

#include "platform/files/file_io.h"
#include "platform/core/kernel_handles.h"
#include "platform/error.h"
#include "platform/files.h"

namespace {

using platform::core::HandleKind;
using platform::core::KernelObject;
using platform::core::LockFor;
using platform::core::OpenLocked;
using platform::core::ReadAll;
using platform::core::WriteAll;

struct FileObject : KernelObject {
    FileObject() : KernelObject(HandleKind::File) {}
    int fd = -1;
};

void Fail(int error) { platform::core::FailWithErrno(error); }

int FdOf(HANDLE handle) {
    auto* file = static_cast<FileObject*>(platform::core::FindKernelObject(handle, HandleKind::File));
    if (file == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    return file->fd;
}

BOOL CloseFileObject(KernelObject* object) {
    auto* file = static_cast<FileObject*>(object);
    platform::core::UnregisterKernelObject(file);
    const int result = ::close(file->fd);  // closing drops the advisory lock
    delete file;
    return result == 0 ? TRUE : FALSE;
}

}  // namespace

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD shareMode, void* security, DWORD disposition, DWORD flags,
                   HANDLE templateFile) {
    const bool reads = (access & GENERIC_READ) != 0;
    const bool writes = (access & GENERIC_WRITE) != 0;
    int openFlags = reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    bool truncate = false;
    switch (disposition) {
        case CREATE_NEW: openFlags |= O_CREAT | O_EXCL; break;
        case CREATE_ALWAYS: openFlags |= O_CREAT; truncate = true; break;
        case OPEN_EXISTING: break;
        case OPEN_ALWAYS: openFlags |= O_CREAT; break;
        default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    const bool denyRead = (shareMode & FILE_SHARE_READ) == 0;
    const bool denyWrite = (shareMode & FILE_SHARE_WRITE) == 0;
    const int fd = OpenLocked(path, openFlags, LockFor(writes, denyRead && reads, denyWrite), truncate);
    if (fd < 0) return INVALID_HANDLE_VALUE;
    static const bool closerInstalled = [] {
        platform::core::RegisterHandleCloser(HandleKind::File, CloseFileObject);
        return true;
    }();
    (void)closerInstalled;
    auto* file = new FileObject;
    file->fd = fd;
    platform::core::RegisterKernelObject(file);
    return file;
}

BOOL ReadFile(HANDLE handle, void* buffer, DWORD count, DWORD* read, void* overlapped) {
    if (read != nullptr) *read = 0;
    const int fd = FdOf(handle);
    if (fd < 0) return FALSE;
    if (buffer == nullptr && count > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const long got = ReadAll(fd, buffer, count);
    if (got < 0) return FALSE;
    if (read != nullptr) *read = static_cast<DWORD>(got);
    return TRUE;
}

BOOL WriteFile(HANDLE handle, const void* buffer, DWORD count, DWORD* written, void* overlapped) {
    if (written != nullptr) *written = 0;
    const int fd = FdOf(handle);
    if (fd < 0) return FALSE;
    if (buffer == nullptr && count > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const long put = WriteAll(fd, buffer, count);
    if (put < 0) return FALSE;
    if (written != nullptr) *written = static_cast<DWORD>(put);
    return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distanceHigh, DWORD method) {
    const int fd = FdOf(handle);
    if (fd < 0) return INVALID_SET_FILE_POINTER;
    if (method > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    const std::int64_t offset = distanceHigh != nullptr
        ? static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distanceHigh)) << 32) |
                                    static_cast<std::uint32_t>(distance))
        : distance;
    const int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(fd, static_cast<off_t>(offset), whence);
    if (position < 0) {
        Fail(errno);
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    SetLastError(ERROR_SUCCESS);  // a caller tells a real position 0xFFFFFFFF from failure by this
    return static_cast<DWORD>(position);
}

DWORD GetFileSize(HANDLE handle, DWORD* sizeHigh) {
    const int fd = FdOf(handle);
    if (fd < 0) return INVALID_FILE_SIZE;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        Fail(errno);
        return INVALID_FILE_SIZE;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(size >> 32);
    return static_cast<DWORD>(size);
}

BOOL FlushFileBuffers(HANDLE handle) {
    const int fd = FdOf(handle);
    if (fd < 0) return FALSE;
    if (::fsync(fd) != 0) {
        Fail(errno);
        return FALSE;
    }
    return TRUE;
}
