// The old-style file calls and the handle calls (platform/files.h) over the wide-character Windows
// API. The share modes are Windows' own: the old calls' modes map onto CreateFileW's share flags
// as the system maps them, so two handles exclude each other exactly as their modes say.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/core/kernel_handles.h"
#include "platform/error.h"
#include "platform/files.h"
#include "platform/win32/native_files.h"

namespace {

using platform::core::HandleKind;
using platform::core::KernelObject;
using platform::win32::FileOpen;
using platform::win32::NativeHandle;

constexpr DWORD kErrorDiskFull = ERROR_DISK_FULL;

// Bytes the writes may still put on disk before the test seam's full disk; negative when it is off.
std::atomic<std::int64_t> writeBudget{-1};

// Takes up to `wanted` bytes out of the budget and returns how many were granted. With 10 left and
// 16 wanted it grants 10 and leaves 0, so the next call gets 0. A negative budget grants
// everything and is not changed.
std::size_t WriteAllowance(std::size_t wanted) {
    std::int64_t budget = writeBudget.load();
    for (;;) {
        if (budget < 0) return wanted;
        const auto granted = static_cast<std::size_t>(std::min<std::int64_t>(budget, static_cast<std::int64_t>(wanted)));
        // A failed exchange reloads `budget`, so the grant is worked out afresh and two threads
        // cannot spend the same bytes.
        if (writeBudget.compare_exchange_weak(budget, budget - static_cast<std::int64_t>(granted))) return granted;
    }
}

// A count smaller than the one asked for is still a success and is returned as it is; -1 means the
// read failed and the last error is set.
long ReadAll(NativeHandle file, void* buffer, std::size_t count) {
    std::size_t got = 0;
    std::uint32_t error = 0;
    if (!platform::win32::ReadNative(file, buffer, count, &got, &error)) {
        SetLastError(error);
        return -1;
    }
    return static_cast<long>(got);
}

// Writes the whole count or returns -1; what went out before a failure stays in the file. With a
// budget of 10 and a count of 16, the first pass may put 10 bytes, then the allowance is 0 and the
// call fails as a full disk.
long WriteAll(NativeHandle file, const void* buffer, std::size_t count) {
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const std::size_t allowed = WriteAllowance(count - done);
        if (allowed == 0) {
            SetLastError(kErrorDiskFull);
            return -1;
        }
        std::size_t put = 0;
        std::uint32_t error = 0;
        if (!platform::win32::WriteNative(file, in + done, allowed, &put, &error)) {
            SetLastError(error);
            return -1;
        }
        done += put;
    }
    return static_cast<long>(done);
}

// Leaves the last error set on each failure, so the callers need only pass a null result on as
// their own failure value.
NativeHandle Open(LPCSTR path, const FileOpen& how) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::uint32_t error = 0;
    NativeHandle file = platform::win32::OpenNativeFile(path, how, &error);
    if (!file) SetLastError(error);
    return file;
}

// The files _lopen and _lcreat handed out, by number; other numbers are refused, never closed.
struct OpenFiles {
    // Guards both the map and `next`. It is held only while the table is looked at or changed, not
    // during the file operation that follows.
    std::mutex lock;
    std::unordered_map<HFILE, NativeHandle> files;
    HFILE next = 3;
};

// Allocated on first use and never deleted, so a file call made during static destruction still
// finds its table and lock.
OpenFiles& Files() {
    static OpenFiles* files = new OpenFiles;
    return *files;
}

// Sets no last error for an unknown number; the callers do. The lock is released on return, so a
// number must not be closed on one thread while another still works with its handle.
NativeHandle Lookup(HFILE file) {
    OpenFiles& open = Files();
    std::lock_guard guard(open.lock);
    auto it = open.files.find(file);
    return it == open.files.end() ? nullptr : it->second;
}

// Takes over the native handle and gives it a free number from 3 up. `next` moves past each number
// given, so after opening 3 and closing it the following open gets 4, and a stale 3 is refused. A
// null handle becomes HFILE_ERROR with the last error from Open untouched.
HFILE Remember(NativeHandle file) {
    if (!file) return HFILE_ERROR;
    OpenFiles& open = Files();
    std::lock_guard guard(open.lock);
    while (open.files.count(open.next) || open.next == HFILE_ERROR || open.next < 3) open.next = open.next < 3 ? 3 : open.next + 1;
    const HFILE number = open.next++;
    open.files.emplace(number, file);
    return number;
}

// What a HANDLE from CreateFileA points to. It owns the native file until CloseFileObject closes
// the one and deletes the other.
struct FileObject : KernelObject {
    FileObject() : KernelObject(HandleKind::File) {}
    NativeHandle file = nullptr;
};

// Sets the last error itself, so a caller just returns its failure value on null. The downcast
// relies on each object registered as HandleKind::File being a FileObject.
NativeHandle HandleFile(HANDLE handle) {
    auto* object = static_cast<FileObject*>(platform::core::FindKernelObject(handle, HandleKind::File));
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return object->file;
}

// Unregistered first, so the handle can no longer be found while its file is closed and its memory
// freed. The object goes even when the native close fails; the handle is finished either way.
BOOL CloseFileObject(KernelObject* object) {
    auto* file = static_cast<FileObject*>(object);
    platform::core::UnregisterKernelObject(file);
    const bool closed = platform::win32::CloseNative(file->file);
    delete file;
    return closed ? TRUE : FALSE;
}

}  // namespace

// The low two bits of the mode are the access, bits 0x70 the sharing. Mode 0x20 (OF_READ with
// OF_SHARE_DENY_WRITE) opens for reading and lets others read but not write. Access 3 is refused,
// and a share value other than the three tested below, 0 included, shares both ways. The file must
// already exist.
HFILE _lopen(LPCSTR path, int mode) {
    const int access = mode & 0x3;
    const int share = mode & 0x70;
    if (access > OF_READWRITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    FileOpen how;
    how.read = access != OF_WRITE;
    how.write = access != OF_READ;
    how.shareRead = share != OF_SHARE_EXCLUSIVE && share != OF_SHARE_DENY_READ;
    how.shareWrite = share != OF_SHARE_EXCLUSIVE && share != OF_SHARE_DENY_WRITE;
    how.disposition = OPEN_EXISTING;
    return Remember(Open(path, how));
}

// An existing file is emptied, and the new handle can read as well as write. Sharing stays at
// FileOpen's defaults.
HFILE _lcreat(LPCSTR path, int attributes) {
    FileOpen how;
    how.read = how.write = true;
    how.disposition = CREATE_ALWAYS;
    return Remember(Open(path, how));
}

long _hread(HFILE file, void* buffer, long count) {
    NativeHandle native = Lookup(file);
    // A negative count must be stopped here: cast to size_t it would become a huge length. A null
    // buffer is accepted only with a count of 0.
    if (!native || count < 0 || (buffer == nullptr && count > 0)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return HFILE_ERROR;
    }
    return ReadAll(native, buffer, static_cast<std::size_t>(count));
}

// A count of 0 returns 0 without any native call, so the file's length does not change.
long _hwrite(HFILE file, LPCCH buffer, long count) {
    NativeHandle native = Lookup(file);
    if (!native || count < 0 || (buffer == nullptr && count > 0)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return HFILE_ERROR;
    }
    return WriteAll(native, buffer, static_cast<std::size_t>(count));
}

// The result is unsigned, so a failure comes back as 0xFFFFFFFF; callers must compare with
// HFILE_ERROR cast to UINT, as a test for below zero would never hold.
UINT _lread(HFILE file, void* buffer, UINT count) {
    NativeHandle native = Lookup(file);
    if (!native || (buffer == nullptr && count > 0)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<UINT>(HFILE_ERROR);
    }
    return static_cast<UINT>(ReadAll(native, buffer, count));
}

// Returns either the full count or 0xFFFFFFFF, since WriteAll does not report a partial write.
UINT _lwrite(HFILE file, LPCCH buffer, UINT count) {
    NativeHandle native = Lookup(file);
    if (!native || (buffer == nullptr && count > 0)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<UINT>(HFILE_ERROR);
    }
    return static_cast<UINT>(WriteAll(native, buffer, count));
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    NativeHandle native = Lookup(file);
    if (!native || origin < FILE_BEGIN || origin > FILE_END) {
        // An unknown file number takes precedence over a bad origin when both are wrong.
        SetLastError(native ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return HFILE_ERROR;
    }
    std::int64_t position = 0;
    std::uint32_t error = 0;
    if (!platform::win32::SeekNative(native, offset, origin, &position, &error)) {
        SetLastError(error);
        return HFILE_ERROR;
    }
    // The result is a signed 32-bit LONG: position 0x80000000 would come back negative and look
    // like a failure.
    if (position > 0x7FFFFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    return static_cast<LONG>(position);
}

HFILE _lclose(HFILE file) {
    NativeHandle native = nullptr;
    {
        OpenFiles& open = Files();
        std::lock_guard guard(open.lock);
        auto it = open.files.find(file);
        if (it == open.files.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return HFILE_ERROR;
        }
        native = it->second;
        // The entry leaves the table under the lock, before the native close, so of two threads
        // closing the same number only one gets the handle. The number stays gone even if that
        // close fails.
        open.files.erase(it);
    }
    if (!platform::win32::CloseNative(native)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return HFILE_ERROR;
    }
    return 0;
}

int _commit(HFILE file) {
    NativeHandle native = Lookup(file);
    if (!native) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    std::uint32_t error = 0;
    if (!platform::win32::FlushNative(native, &error)) {
        SetLastError(error);
        return -1;
    }
    return 0;
}

// Failure is INVALID_HANDLE_VALUE, not null. Only the generic read and write bits of the access
// count, and a disposition outside CREATE_NEW to OPEN_ALWAYS is refused before the path is
// touched.
HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD shareMode, void* security, DWORD disposition, DWORD flags,
                   HANDLE templateFile) {
    if (disposition < CREATE_NEW || disposition > OPEN_ALWAYS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    FileOpen how;
    how.read = (access & GENERIC_READ) != 0;
    how.write = (access & GENERIC_WRITE) != 0;
    how.shareRead = (shareMode & FILE_SHARE_READ) != 0;
    how.shareWrite = (shareMode & FILE_SHARE_WRITE) != 0;
    how.disposition = static_cast<int>(disposition);
    NativeHandle native = Open(path, how);
    if (!native) return INVALID_HANDLE_VALUE;
    // The static's initializer runs once, even with several threads here, and before the first
    // file handle is handed out, so each handle has its closer from the start.
    static const bool closerInstalled = [] {
        platform::core::RegisterHandleCloser(HandleKind::File, CloseFileObject);
        return true;
    }();
    (void)closerInstalled;
    auto* object = new FileObject;
    // Set before the object is registered, so a lookup that finds the object also finds its file.
    object->file = native;
    platform::core::RegisterKernelObject(object);
    // CREATE_ALWAYS and OPEN_ALWAYS tell the caller whether the file was there before.
    return object;
}

// The count is cleared first, so a failed call reports 0 bytes. A short read is still TRUE; the
// caller has to compare `*read` with what it asked for.
BOOL ReadFile(HANDLE handle, void* buffer, DWORD count, DWORD* read, void* overlapped) {
    if (read != nullptr) *read = 0;
    NativeHandle native = HandleFile(handle);
    if (!native) return FALSE;
    if (buffer == nullptr && count > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const long got = ReadAll(native, buffer, count);
    if (got < 0) return FALSE;
    if (read != nullptr) *read = static_cast<DWORD>(got);
    return TRUE;
}

// On failure `*written` stays 0, even if part of the data had already reached the file.
BOOL WriteFile(HANDLE handle, const void* buffer, DWORD count, DWORD* written, void* overlapped) {
    if (written != nullptr) *written = 0;
    NativeHandle native = HandleFile(handle);
    if (!native) return FALSE;
    if (buffer == nullptr && count > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const long put = WriteAll(native, buffer, count);
    if (put < 0) return FALSE;
    if (written != nullptr) *written = static_cast<DWORD>(put);
    return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distanceHigh, DWORD method) {
    NativeHandle native = HandleFile(handle);
    if (!native) return INVALID_SET_FILE_POINTER;
    // The method is unsigned, so the upper bound alone covers the range.
    if (method > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // With a high half the two words form one 64-bit offset: high 1 and low 0 give 0x100000000.
    // The low word goes through uint32_t so that its top bit does not spread into the high half:
    // high 0 with low -1 is 4294967295. Without a high half, -1 keeps its sign and moves back one
    // byte.
    const std::int64_t offset = distanceHigh != nullptr
        ? static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distanceHigh)) << 32) |
                                    static_cast<std::uint32_t>(distance))
        : distance;
    std::int64_t position = 0;
    std::uint32_t error = 0;
    if (!platform::win32::SeekNative(native, offset, static_cast<int>(method), &position, &error)) {
        SetLastError(error);
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    SetLastError(ERROR_SUCCESS);  // a caller tells a real position 0xFFFFFFFF from failure by this
    return static_cast<DWORD>(position);
}

// The low 32 bits are returned and the rest goes to `sizeHigh`: a size of 0x100000005 gives 5 and
// a high half of 1.
DWORD GetFileSize(HANDLE handle, DWORD* sizeHigh) {
    NativeHandle native = HandleFile(handle);
    if (!native) return INVALID_FILE_SIZE;
    std::uint64_t size = 0;
    std::uint32_t error = 0;
    if (!platform::win32::SizeNative(native, &size, &error)) {
        SetLastError(error);
        return INVALID_FILE_SIZE;
    }
    if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(size >> 32);
    return static_cast<DWORD>(size);
}

BOOL FlushFileBuffers(HANDLE handle) {
    NativeHandle native = HandleFile(handle);
    if (!native) return FALSE;
    std::uint32_t error = 0;
    if (!platform::win32::FlushNative(native, &error)) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

// The page writer flushes the new file before this; the move is written through, so after a power
// cut either the old page or the new one is there, whole.
BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
    if (from == nullptr || to == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::uint32_t error = 0;
    // Of the flags, only MOVEFILE_REPLACE_EXISTING is looked at here.
    if (!platform::win32::MoveNative(from, to, (flags & MOVEFILE_REPLACE_EXISTING) != 0, &error)) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFileA(LPCSTR path) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::uint32_t error = 0;
    if (!platform::win32::DeleteNative(path, &error)) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

// A result below `size` means the path was copied; 0 means failure. For a five-character folder,
// size 5 returns 6 and writes nothing, while size 6 returns 5.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    std::string cwd;
    std::uint32_t error = 0;
    if (!platform::win32::CurrentFolderNative(&cwd, &error)) {
        SetLastError(error);
        return 0;
    }
    // Too small a buffer gets nothing and learns the size it needs, terminator included.
    if (buffer == nullptr || size < cwd.size() + 1) return static_cast<DWORD>(cwd.size() + 1);
    std::memcpy(buffer, cwd.c_str(), cwd.size() + 1);
    return static_cast<DWORD>(cwd.size());
}

// Sets one budget shared by all files and both families of write calls, as they all go through
// WriteAll. 0 makes the next non-empty write fail; a negative value turns the limit off.
void platform::FailFileWritesAfter(long long bytes) { writeBudget.store(bytes < 0 ? -1 : bytes); }
