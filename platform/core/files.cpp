// The file calls over POSIX. Share modes become flock locks, which belong to the
// open file, so two handles of one process exclude each other as two processes do.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

#include "platform/core/kernel_handles.h"
#include "platform/error.h"
#include "platform/files.h"

namespace {

using platform::core::ErrorFromErrno;
using platform::core::HandleKind;
using platform::core::KernelObject;

// The object behind a handle from CreateFileA. It owns `fd`, which is set only after a successful
// open and closed by CloseFileObject.
struct FileObject : KernelObject {
    FileObject() : KernelObject(HandleKind::File) {}
    int fd = -1;
};

// The descriptors _lopen and _lcreat handed out; other numbers are refused, never closed.
struct OpenFiles {
    // Held only while the set is looked up or changed, not during reads, writes or the close
    // itself.
    std::mutex lock;
    std::unordered_set<int> fds;
};

// Allocated on first use and never destroyed, so file calls made while static destructors run
// still find a live set.
OpenFiles& Files() {
    static OpenFiles* files = new OpenFiles;
    return *files;
}

// HFILE_ERROR is refused as well, because Remember does not store failed opens.
bool IsOurFd(int fd) {
    OpenFiles& files = Files();
    std::lock_guard guard(files.lock);
    return files.fds.count(fd) != 0;
}

void Fail(int error) { SetLastError(ErrorFromErrno(error)); }

// Backslashes are folder separators; ".\" is the current folder.
std::string HostPath(LPCSTR path) {
    // `path` must not be null; the callers check that first. ".\data\a.txt" becomes
    // "./data/a.txt".
    std::string out(path);
    for (char& c : out) {
        if (c == '\\') c = '/';
    }
    return out;
}

// A missing file in a missing folder is a missing path, as the original platform tells them apart.
void FailOpen(int error, const std::string& hostPath) {
    if (error == ENOENT) {
        // ENOENT alone does not say which part is missing, so the parent is looked up:
        // "data/a.txt" gives "data", "/a.txt" gives "/", and a bare name gives ".".
        const std::size_t slash = hostPath.rfind('/');
        const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
        struct stat info {};
        if (::stat(parent.c_str(), &info) != 0) {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return;
        }
    }
    Fail(error);
}

enum class Lock { None, Shared, Exclusive };

// Opens path with flags, refusing folders, and takes the advisory lock. -1 with the last error set.
int OpenLocked(LPCSTR path, int flags, Lock lock, bool truncate) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    const std::string hostPath = HostPath(path);
    // The mode matters only when O_CREAT makes a new file. O_CLOEXEC keeps the descriptor out of
    // programs started with exec, where a surviving copy would keep the lock held.
    const int fd = ::open(hostPath.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0) {
        FailOpen(errno, hostPath);
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        // A folder can be opened for reading, so the refusal has to happen here. If fstat failed,
        // `info` is still zeroed, S_ISDIR is false and errno is taken, before close can change it.
        const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
        ::close(fd);
        Fail(error);
        return -1;
    }
    if (lock != Lock::None) {
        // LOCK_NB makes a conflict return at once with EWOULDBLOCK instead of waiting until the
        // other holder closes.
        const int operation = (lock == Lock::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
        int result;
        do {
            result = ::flock(fd, operation);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            const int error = errno;
            ::close(fd);
            SetLastError(error == EWOULDBLOCK ? ERROR_SHARING_VIOLATION : ErrorFromErrno(error));
            return -1;
        }
    }
    // Truncating only once the lock is held keeps a refused open from emptying another's file.
    if (truncate && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        Fail(error);
        return -1;
    }
    return fd;
}

// Writers and handles that shut out readers hold the exclusive lock; readers that shut out writers
// hold the shared one; readers that share everything take none.
Lock LockFor(bool writes, bool denyRead, bool denyWrite) {
    // Writing outweighs the share mode: a writer that shares everything still gets Exclusive. A
    // reader allowing only other readers gets Shared, so such readers coexist but conflict with a
    // writer; a reader that also allows writers gets None.
    if (writes || denyRead) return Lock::Exclusive;
    return denyWrite ? Lock::Shared : Lock::None;
}

// Loops because read may deliver less than asked. A short count therefore means the end of the
// file: asking for 100 bytes with 60 left returns 60, and the next call returns 0. An error gives
// -1 even after some bytes arrived.
long ReadAll(int fd, void* buffer, std::size_t count) {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd, out + done, count - done);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            Fail(errno);
            return -1;
        }
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long>(done);
}

// Continues after partial writes until `count` bytes are out. On -1 the file may already hold the
// first part of the data.
long WriteAll(int fd, const void* buffer, std::size_t count) {
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t put = ::write(fd, in + done, count - done);
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) {
            Fail(errno);
            return -1;
        }
        done += static_cast<std::size_t>(put);
    }
    return static_cast<long>(done);
}

// Takes the result of OpenLocked directly: a negative value passes through as HFILE_ERROR, with
// the last error OpenLocked set left in place.
HFILE Remember(int fd) {
    if (fd < 0) return HFILE_ERROR;
    OpenFiles& files = Files();
    std::lock_guard guard(files.lock);
    files.fds.insert(fd);
    return fd;
}

// Lends out the descriptor; the object still owns it, so callers must not close it. On -1 the last
// error is already set and they simply return their own failure value.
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
    // Unregistered before the close and the delete, so a later lookup cannot find an object that
    // is being freed.
    platform::core::UnregisterKernelObject(file);
    const int result = ::close(file->fd);  // closing drops the advisory lock
    delete file;
    return result == 0 ? TRUE : FALSE;
}

}  // namespace

HFILE _lopen(LPCSTR path, int mode) {
    // The low two bits hold the access, bits 4 to 6 the share mode. OF_READWRITE |
    // OF_SHARE_EXCLUSIVE is 0x12: access 2 and share 0x10, so O_RDWR with the exclusive lock.
    // Access 3 has no meaning and is refused below.
    const int access = mode & 0x3;
    const int share = mode & 0x70;
    if (access > OF_READWRITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    const int flags = access == OF_READ ? O_RDONLY : access == OF_WRITE ? O_WRONLY : O_RDWR;
    // A share mode of 0 denies nothing, so a plain reader ends up without a lock.
    const bool denyRead = share == OF_SHARE_EXCLUSIVE || share == OF_SHARE_DENY_READ;
    const bool denyWrite = share == OF_SHARE_EXCLUSIVE || share == OF_SHARE_DENY_WRITE;
    return Remember(OpenLocked(path, flags, LockFor(access != OF_READ, denyRead, denyWrite), false));
}

// Creates the file or empties an existing one; the handle can read as well as write. `attributes`
// has no effect.
HFILE _lcreat(LPCSTR path, int attributes) {
    return Remember(OpenLocked(path, O_RDWR | O_CREAT, Lock::Exclusive, true));
}

long _hread(HFILE file, void* buffer, long count) {
    // A negative count must stop here: converted to size_t it would become a huge length. A null
    // buffer is accepted when the count is 0.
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
    // The -1 of a failed read becomes 0xFFFFFFFF, the same value the check above returns, so
    // callers have one failure value to compare with.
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
        // Asks again only to tell which of the two checks failed: a bad handle or a bad origin.
        SetLastError(IsOurFd(file) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return HFILE_ERROR;
    }
    const int whence = origin == FILE_BEGIN ? SEEK_SET : origin == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(file, offset, whence);
    if (position < 0) {
        Fail(errno);
        return HFILE_ERROR;
    }
    // A 32-bit LONG would show a larger position as negative, which callers could take for a
    // failure.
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
        // Forgotten before the close: once closed, the number may be given to a new open, and
        // erasing it afterwards would drop that file's entry. Of two closes racing on one number,
        // only one gets past this.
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

// `security`, `flags` and `templateFile` have no effect. Failure is INVALID_HANDLE_VALUE, not
// null.
HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD shareMode, void* security, DWORD disposition, DWORD flags,
                   HANDLE templateFile) {
    const bool reads = (access & GENERIC_READ) != 0;
    const bool writes = (access & GENERIC_WRITE) != 0;
    int openFlags = reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    bool truncate = false;
    switch (disposition) {
        // O_EXCL makes open fail with EEXIST when the file is there, which the errno table turns
        // into ERROR_FILE_EXISTS.
        case CREATE_NEW: openFlags |= O_CREAT | O_EXCL; break;
        case CREATE_ALWAYS: openFlags |= O_CREAT; truncate = true; break;
        case OPEN_EXISTING: break;
        case OPEN_ALWAYS: openFlags |= O_CREAT; break;
        default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    const bool denyRead = (shareMode & FILE_SHARE_READ) == 0;
    const bool denyWrite = (shareMode & FILE_SHARE_WRITE) == 0;
    // Denying readers counts only for a handle that reads. With share mode 0, GENERIC_READ takes
    // the exclusive lock, while access 0 takes the shared one.
    const int fd = OpenLocked(path, openFlags, LockFor(writes, denyRead && reads, denyWrite), truncate);
    if (fd < 0) return INVALID_HANDLE_VALUE;
    // The static's initializer runs once, even with several threads, and before the first file
    // handle is registered, so no such handle exists without its closer.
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
    // Cleared first so that each failure path below leaves 0 behind. At the end of the file the
    // call succeeds with 0 bytes read.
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
    // Stays 0 when the write fails, even if WriteAll had already put out part of the data.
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
    // With a high half the two join into one 64-bit offset: high 1 and low 0 give 4294967296.
    // Going through uint32_t keeps a negative low half from spilling into the high one. Without a
    // high half, `distance` keeps its sign, so -1 moves back one byte.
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
    // A file of 5368709120 bytes gives 1 here and 1073741824 as the return value.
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

BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
    if (from == nullptr || to == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string source = HostPath(from);
    const std::string target = HostPath(to);
    // renameat2 replaces an existing target by default. RENAME_NOREPLACE makes the existence check
    // part of the rename itself, so no other process can create the target in between.
    const unsigned int renameFlags = (flags & MOVEFILE_REPLACE_EXISTING) != 0 ? 0u : RENAME_NOREPLACE;
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), renameFlags) != 0) {
        const int error = errno;
        // The errno table would give ERROR_FILE_EXISTS, which is meant for opens. A move across
        // file systems fails with EXDEV, which has no entry and becomes ERROR_ACCESS_DENIED.
        SetLastError(error == EEXIST ? ERROR_ALREADY_EXISTS : ErrorFromErrno(error));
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
    // lstat does not follow links, so a link to a folder passes and unlink removes the link
    // itself. If lstat fails, unlink runs anyway and supplies the error.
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

// Success returns the length without the terminator, too small a buffer the size with it. For
// "/home/a", 7 characters, a size of 7 returns 8 and a size of 8 copies the path and returns 7.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    std::string cwd(PATH_MAX, '\0');
    if (::getcwd(cwd.data(), cwd.size()) == nullptr) {
        Fail(errno);
        return 0;
    }
    // Drops the zero padding up to PATH_MAX, so that size() is the path's length from here on.
    cwd.resize(std::strlen(cwd.c_str()));
    // Too small a buffer gets nothing and learns the size it needs, terminator included.
    if (buffer == nullptr || size < cwd.size() + 1) return static_cast<DWORD>(cwd.size() + 1);
    std::memcpy(buffer, cwd.c_str(), cwd.size() + 1);
    return static_cast<DWORD>(cwd.size());
}
