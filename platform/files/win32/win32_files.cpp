// The file service's system part on Windows, over the wide-character calls of native_files.h (this
// file sees the program's declarations, so never <windows.h>). The shared part's locks become share
// flags: no lock shares reading and writing, the shared lock keeps writers out, the exclusive one
// everybody. A file is a small number for its handle, as a descriptor is on POSIX.
#include <mutex>
#include <unordered_map>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/files/system_files.h"
#include "platform/files/win32/native_files.h"

namespace platform::core {
namespace {

// Carries out the shared file code's opens, reads, writes, renames and deletes through native
// calls, and stores the code of a failure it reports as the program's last error. An open puts the
// native handle in one process-wide table under a small number; later calls on that file look the
// handle up by this number until SystemClose takes it out. The table's mutex guards both the map
// and the next number, and is not held during native calls.
struct OpenHandles {
    std::mutex lock;
    std::unordered_map<int, win32::NativeHandle> handles;
    int next = 3;
};

OpenHandles& Handles() {
    static OpenHandles* handles = new OpenHandles;  // files may still close during static destruction
    return *handles;
}

// The counter moves on past the number just given: the first two files get 3 and 4, and if 3 is
// then closed the next open gets 5. A stale number therefore does not soon reach another file. The
// handle must not be null, because Find answers null for an unknown number.
int Remember(win32::NativeHandle handle) {
    OpenHandles& open = Handles();
    std::lock_guard guard(open.lock);
    while (open.handles.count(open.next) || open.next < 3) open.next = open.next < 3 ? 3 : open.next + 1;
    const int number = open.next++;
    open.handles.emplace(number, handle);
    return number;
}

win32::NativeHandle Find(int file) {
    OpenHandles& open = Handles();
    std::lock_guard guard(open.lock);
    auto it = open.handles.find(file);
    return it == open.handles.end() ? nullptr : it->second;
}

win32::NativeHandle FindOrFail(int file) {
    win32::NativeHandle handle = Find(file);
    if (!handle) SetLastError(ERROR_INVALID_HANDLE);
    return handle;
}

int Open(const std::string& path, const win32::FileOpen& how) {
    std::uint32_t error = 0;
    win32::NativeHandle handle = win32::OpenNativeFile(path.c_str(), how, &error);
    if (!handle) {
        SetLastError(error);
        return -1;
    }
    return Remember(handle);
}

}  // namespace

int SystemOpenFile(const std::string& path, const FileOpen& how) {
    win32::FileOpen native;
    native.read = how.access != FileAccess::Write;
    native.write = how.access != FileAccess::Read;
    native.shareRead = how.lock != FileLock::Exclusive;
    native.shareWrite = how.lock == FileLock::None;
    // Never 2 (create always): that would empty an existing file as part of the open, while here
    // truncation is a separate step once the open has succeeded.
    native.disposition = how.creation == FileCreation::CreateNew ? 1 : how.creation == FileCreation::OpenOrCreate ? 4 : 3;
    const int file = Open(path, native);
    if (file < 0) {
        // A sharing violation is what the other systems' locks answer too.
        return -1;
    }
    if (how.truncate) {
        std::int64_t position = 0;
        std::uint32_t error = 0;
        // Emptied only now that the share flags hold it: a refused open leaves the file whole.
        if (!win32::SeekNative(Find(file), 0, 0, &position, &error) || !win32::TruncateNative(Find(file), &error)) {
            // Closed first, so that nothing the close does to the last error can replace the code
            // of the failed seek or truncate.
            SystemClose(file);
            SetLastError(error);
            return -1;
        }
    }
    return file;
}

// Disposition 1 checks for the name and creates it in one step, so of two callers racing for the
// same path only one gets a number.
int SystemCreateNewFile(const std::string& path) {
    win32::FileOpen native;
    native.read = native.write = true;
    native.shareRead = native.shareWrite = false;
    native.disposition = 1;
    const int file = Open(path, native);
    if (file < 0 && GetLastError() == ERROR_ALREADY_EXISTS) SetLastError(ERROR_FILE_EXISTS);
    return file;
}

long SystemRead(int file, void* buffer, std::size_t count) {
    win32::NativeHandle handle = FindOrFail(file);
    if (!handle) return -1;
    std::size_t got = 0;
    std::uint32_t error = 0;
    if (!win32::ReadNative(handle, buffer, count, &got, &error)) {
        SetLastError(error);
        return -1;
    }
    return static_cast<long>(got);
}

// A failure after some bytes went out still returns their count: 40 of 100 written gives 40 with
// the last error set, while a failure at 0 gives -1. A caller has to compare the result with
// count, not just test for -1.
long SystemWrite(int file, const void* buffer, std::size_t count) {
    win32::NativeHandle handle = FindOrFail(file);
    if (!handle) return -1;
    std::size_t put = 0;
    std::uint32_t error = 0;
    if (!win32::WriteNative(handle, buffer, count, &put, &error)) {
        SetLastError(error);
        return put > 0 ? static_cast<long>(put) : -1;
    }
    return static_cast<long>(put);
}

std::int64_t SystemSeek(int file, std::int64_t offset, int origin) {
    win32::NativeHandle handle = FindOrFail(file);
    if (!handle) return -1;
    std::int64_t position = 0;
    std::uint32_t error = 0;
    if (!win32::SeekNative(handle, offset, origin, &position, &error)) {
        SetLastError(error);
        return -1;
    }
    return position;
}

std::int64_t SystemFileSize(int file) {
    win32::NativeHandle handle = FindOrFail(file);
    if (!handle) return -1;
    std::uint64_t size = 0;
    std::uint32_t error = 0;
    if (!win32::SizeNative(handle, &size, &error)) {
        SetLastError(error);
        return -1;
    }
    return static_cast<std::int64_t>(size);
}

bool SystemFlush(int file) {
    win32::NativeHandle handle = FindOrFail(file);
    if (!handle) return false;
    std::uint32_t error = 0;
    if (!win32::FlushNative(handle, &error)) {
        SetLastError(error);
        return false;
    }
    return true;
}

// The entry is erased under the lock before the handle is closed, so no later lookup finds a
// closed handle, and a second close of the same number fails with ERROR_INVALID_HANDLE.
bool SystemClose(int file) {
    win32::NativeHandle handle = nullptr;
    {
        OpenHandles& open = Handles();
        std::lock_guard guard(open.lock);
        auto it = open.handles.find(file);
        if (it == open.handles.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return false;
        }
        handle = it->second;
        open.handles.erase(it);
    }
    return win32::CloseNative(handle);
}

Entry SystemLookUp(const std::string& path) {
    bool readOnly = false;
    const int kind = win32::LookUpNative(path.c_str(), &readOnly);
    Entry entry;
    entry.kind = kind == 1 ? EntryKind::File : kind == 2 ? EntryKind::Folder : kind == 3 ? EntryKind::Other : EntryKind::Missing;
    // Only a file can be writable here: a folder reports false even when files can be created in
    // it.
    entry.ownerMayWrite = kind == 1 && !readOnly;
    return entry;
}

// MoveFileExW with MOVEFILE_WRITE_THROUGH (and MOVEFILE_REPLACE_EXISTING when asked), after the
// caller's FlushFileBuffers: the page on disk is the old one or the new one, whole.
bool SystemRename(const std::string& from, const std::string& to, bool replace) {
    std::uint32_t error = 0;
    if (!win32::MoveNative(from.c_str(), to.c_str(), replace, &error)) {
        // The reverse of the mapping in SystemCreateNewFile: a rename onto a taken name answers
        // ERROR_ALREADY_EXISTS.
        SetLastError(error == ERROR_FILE_EXISTS ? ERROR_ALREADY_EXISTS : error);
        return false;
    }
    return true;
}

bool SystemRemove(const std::string& path) {
    std::uint32_t error = 0;
    if (!win32::DeleteNative(path.c_str(), &error)) {
        SetLastError(error);
        return false;
    }
    return true;
}

bool SystemCreateFolder(const std::string& path) {
    std::uint32_t error = 0;
    if (win32::IsFolderNative(path.c_str()) || win32::IsFileNative(path.c_str())) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return false;
    }
    if (!win32::CreateFolderNative(path.c_str(), &error)) {
        SetLastError(error);
        return false;
    }
    return true;
}

void SystemRemoveEntries(const std::string& folder, bool (*wanted)(const std::string& name), unsigned olderThanSeconds) {
    for (const std::string& name : win32::FileNamesIn(folder.c_str(), olderThanSeconds)) {
        if (!wanted(name)) continue;
        std::uint32_t error = 0;
        win32::DeleteNative((folder + "\\" + name).c_str(), &error);
    }
}

std::vector<std::string> SystemFileNames(const std::string& folder) { return win32::FileNamesIn(folder.c_str()); }

// Windows keeps a process's current folder from being removed, and the named mutex cannot be
// deleted from under the running copy: nothing more to hold.
FolderHold SystemHoldWorkFolder() { return FolderHold::Unsupported; }
void SystemReleaseWorkFolder() {}
void SystemFollowWorkFolder() {}

// A page another account keeps from this user is refused as any unreadable file is; Windows has no
// root running with a child's home.
std::string SystemWhyUnopenable(const std::string&) { return ""; }
std::string SystemHomeNotice() { return ""; }

bool SystemCurrentFolder(std::string& folder) {
    std::uint32_t error = 0;
    if (!win32::CurrentFolderNative(&folder, &error)) {
        SetLastError(error);
        return false;
    }
    return true;
}

bool SystemRandomBytes(unsigned char* bytes, std::size_t count) { return win32::RandomBytesNative(bytes, count); }

unsigned SystemProcessNumber() { return win32::ProcessNumberNative(); }

}  // namespace platform::core
