// The handle file calls (CreateFileA and its family): a file handle is a kernel object holding the
// system part's file, so CloseHandle closes it like any other.
#include <cstdint>

#include "platform/core/kernel_handles.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/files/file_io.h"
#include "platform/files/system_files.h"

namespace {

using platform::core::FileAccess;
using platform::core::FileCreation;
using platform::core::HandleKind;
using platform::core::KernelObject;
using platform::core::LockFor;
using platform::core::OpenFile;
using platform::core::ReadAll;
using platform::core::WriteAll;

// Implements the handle file calls on top of file descriptors. CreateFileA translates its
// arguments, opens the descriptor and registers an object holding it; the object's address is the
// handle. The other calls turn the handle back into a descriptor through FdOf, which refuses
// anything that is not a live file. CloseHandle ends the handle through CloseFileObject, installed
// when the first file opens.
struct FileObject : KernelObject {
    FileObject() : KernelObject(HandleKind::File) {}
    int fd = -1;
};

// On -1 the last error is already set, so callers just return their own failure value.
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
    // Unregistered before the close and the delete, so no lookup can find an object being freed.
    // The object goes even when the close fails; the result only reports it.
    platform::core::UnregisterKernelObject(file);
    const bool closed = platform::core::SystemClose(file->fd);  // closing drops the lock
    delete file;
    return closed ? TRUE : FALSE;
}

}  // namespace

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD shareMode, void* security, DWORD disposition, DWORD flags,
                   HANDLE templateFile) {
    const bool reads = (access & GENERIC_READ) != 0;
    const bool writes = (access & GENERIC_WRITE) != 0;
    platform::core::FileOpen how;
    // Asking for neither read nor write opens the file for reading.
    how.access = reads && writes ? FileAccess::ReadWrite : writes ? FileAccess::Write : FileAccess::Read;
    switch (disposition) {
        case CREATE_NEW: how.creation = FileCreation::CreateNew; break;
        // Differs from OPEN_ALWAYS only in truncate: both open or create, but this one discards
        // the old contents.
        case CREATE_ALWAYS: how.creation = FileCreation::OpenOrCreate; how.truncate = true; break;
        case OPEN_EXISTING: how.creation = FileCreation::OpenExisting; break;
        case OPEN_ALWAYS: how.creation = FileCreation::OpenOrCreate; break;
        default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    // Share bits say what others may do, so a missing bit is a denial. Reading with
    // FILE_SHARE_READ alone gives LockFor(false, false, true): others may read but not write.
    const bool denyRead = (shareMode & FILE_SHARE_READ) == 0;
    const bool denyWrite = (shareMode & FILE_SHARE_WRITE) == 0;
    how.lock = LockFor(writes, denyRead && reads, denyWrite);
    const int fd = OpenFile(path, how);
    if (fd < 0) return INVALID_HANDLE_VALUE;
    // The static initialiser runs once, even with several threads, and before the first file
    // object is registered, so every handle returned here already has its closer.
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
    // Cleared before any check, so a failing call reports 0 bytes rather than an old value.
    if (read != nullptr) *read = 0;
    const int fd = FdOf(handle);
    if (fd < 0) return FALSE;
    if (buffer == nullptr && count > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const long got = ReadAll(fd, buffer, count);
    if (got < 0) return FALSE;
    // Reading 0 bytes is still a success: the caller sees TRUE with a count of 0.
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
    // As in ReadFile, the count is filled in only on success and stays 0 otherwise.
    const long put = WriteAll(fd, buffer, count);
    if (put < 0) return FALSE;
    if (written != nullptr) *written = static_cast<DWORD>(put);
    return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distanceHigh, DWORD method) {
    const int fd = FdOf(handle);
    if (fd < 0) return INVALID_SET_FILE_POINTER;
    // method is unsigned, so this one test limits it to FILE_BEGIN, FILE_CURRENT and FILE_END.
    if (method > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // With a high half, the low half must be taken as unsigned, or its sign would spill into the
    // upper bits: high -1 and low -4 join to -4, high 0 and low -4 to 4294967292. Without one,
    // distance is a signed 32-bit offset, so -4 moves back four bytes.
    const std::int64_t offset = distanceHigh != nullptr
        ? static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distanceHigh)) << 32) |
                                    static_cast<std::uint32_t>(distance))
        : distance;
    const std::int64_t position = platform::core::SystemSeek(fd, offset, static_cast<int>(method));
    if (position < 0) return INVALID_SET_FILE_POINTER;
    if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    SetLastError(ERROR_SUCCESS);  // a caller tells a real position 0xFFFFFFFF from failure by this
    return static_cast<DWORD>(position);
}

DWORD GetFileSize(HANDLE handle, DWORD* sizeHigh) {
    const int fd = FdOf(handle);
    if (fd < 0) return INVALID_FILE_SIZE;
    const std::int64_t found = platform::core::SystemFileSize(fd);
    if (found < 0) return INVALID_FILE_SIZE;
    const auto size = static_cast<std::uint64_t>(found);
    // The size is split in two: 0x100000005 stores 1 here and returns 5.
    if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(size >> 32);
    return static_cast<DWORD>(size);
}

BOOL FlushFileBuffers(HANDLE handle) {
    const int fd = FdOf(handle);
    if (fd < 0) return FALSE;
    return platform::core::SystemFlush(fd) ? TRUE : FALSE;
}
