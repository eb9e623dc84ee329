// The old-style file calls with their open and share modes, the temporaries of the atomic replace,
// moving, deleting and the current folder. The system's own calls are the system part's
// (system_files.h).
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/files/file_io.h"
#include "platform/files/system_files.h"

namespace {

using platform::core::FileAccess;
using platform::core::FileCreation;
using platform::core::FileLock;
using platform::core::HostPath;
using platform::core::LockFor;
using platform::core::OpenFile;
using platform::core::ReadAll;
using platform::core::WriteAll;

// The files _lopen and _lcreat handed out; other numbers are refused, never closed.
struct OpenFiles {
    // Guards fds and is held just for a lookup or change of the set, not during reads, writes or
    // the close itself.
    std::mutex lock;
    std::unordered_set<int> fds;
};

OpenFiles& Files() {
    // Allocated once and not destroyed, so file calls made from static destructors still find the
    // set.
    static OpenFiles* files = new OpenFiles;
    return *files;
}

bool IsOurFd(int fd) {
    OpenFiles& files = Files();
    std::lock_guard guard(files.lock);
    return files.fds.count(fd) != 0;
}

// Takes the result of an open directly: a negative number becomes HFILE_ERROR with the last error
// left as the open set it, and a good one enters the set that the other calls check.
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
    if (!platform::core::SystemRandomBytes(bytes, sizeof bytes)) {
        // Only the name's uniqueness rests on it; creating only a new file keeps the open safe
        // whatever it is.
        static unsigned counter = 0;
        // The process number separates two running copies and the counter separates calls within
        // one. The shifts run 0, 5, ... 25, so they stay inside a 32-bit seed and give each byte a
        // different window of it.
        const unsigned seed = platform::core::SystemProcessNumber() * 2654435761u + ++counter;
        for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(seed >> (i * 5));
    }
    std::string tail;
    // sizeof counts the string's terminator, so the divisor is 62 and the terminator cannot be
    // picked. A byte of 200 gives 200 % 62 = 14, the letter 'o'.
    for (unsigned char byte : bytes) tail.push_back(kNameCharacters[byte % (sizeof kNameCharacters - 1)]);
    return tail;
}

}  // namespace

bool platform::IsOurTemporaryName(const std::string& name) {
    if (EndsWith(name, ".q20.tmp") || EndsWith(name, ".q20.seeding") || EndsWith(name, ".mid.seeding")) return true;
    if (name.size() < 2 || name[0] != '.') return false;
    const std::size_t mark = name.rfind(kTemporaryMark);
    // For ".a.q20.new-Ab3xYz" the mark is at 6 and 17 - 6 - 5 leaves the 6 tail characters. A mark
    // before position 2 means no page name stands between the dot and the mark, so "..new-Ab3xYz"
    // is not ours. The search runs from the end because the page's own name may contain the mark
    // too.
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
    // "pages\a.q20" gives the folder "pages" and the prefix "pages/.a.q20.new-"; a bare "a.q20"
    // gives "./.a.q20.new-". A slash at position 0 is kept, or a file in the root would get an
    // empty folder name. IsOurTemporaryName must keep matching the form built here, or leftovers
    // stay behind.
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string prefix = (folder == "/" ? "/" : folder + "/") + "." + name + kTemporaryMark;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = prefix + RandomTail();
        const int fd = platform::core::SystemCreateNewFile(candidate);
        // Only a name already taken is worth another random tail. Other failures, such as a
        // missing folder, would repeat for each name, so they end the loop with their own error.
        // On failure temporary stays empty, as cleared at the top.
        if (fd < 0 && GetLastError() == ERROR_FILE_EXISTS) continue;
        if (fd < 0) return HFILE_ERROR;
        temporary = candidate;
        return Remember(fd);
    }
    SetLastError(ERROR_FILE_EXISTS);
    return HFILE_ERROR;
}

void platform::RemoveStaleTemporaries(LPCSTR folder) {
    if (folder == nullptr) return;
    platform::core::SystemRemoveEntries(HostPath(folder), IsOurTemporaryName, kStaleTemporaryAgeSeconds);
}

platform::WorkFolderHold platform::HoldWorkFolder() {
    switch (platform::core::SystemHoldWorkFolder()) {
    case platform::core::FolderHold::Held: return WorkFolderHold::Held;
    case platform::core::FolderHold::HeldByAnother: return WorkFolderHold::HeldByAnother;
    default: return WorkFolderHold::Unsupported;
    }
}

void platform::ReleaseWorkFolder() { platform::core::SystemReleaseWorkFolder(); }

std::string platform::WhyCannotOpen(LPCSTR path) {
    return path == nullptr ? std::string() : platform::core::SystemWhyUnopenable(HostPath(path));
}

std::string platform::HomeOwnerNotice() { return platform::core::SystemHomeNotice(); }

HFILE _lopen(LPCSTR path, int mode) {
    const int access = mode & 0x3;
    // The low two bits are the access and bits 4 to 6 the share mode: 0x12 is read-write (2) and
    // exclusive (0x10). An access of 3 names no mode and is refused.
    const int share = mode & 0x70;
    if (access > OF_READWRITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    const bool denyRead = share == OF_SHARE_EXCLUSIVE || share == OF_SHARE_DENY_READ;
    const bool denyWrite = share == OF_SHARE_EXCLUSIVE || share == OF_SHARE_DENY_WRITE;
    platform::core::FileOpen how;
    how.access = access == OF_READ ? FileAccess::Read : access == OF_WRITE ? FileAccess::Write : FileAccess::ReadWrite;
    // Opening for writing takes the exclusive lock whatever the share mode says, even
    // OF_SHARE_DENY_NONE. For a reader, denying writers gives the shared lock, denying readers the
    // exclusive one, and compat or deny-none gives none.
    how.lock = LockFor(access != OF_READ, denyRead, denyWrite);
    return Remember(OpenFile(path, how));
}

HFILE _lcreat(LPCSTR path, int attributes) {
    // The system part truncates only after it has the exclusive lock, so a file that another
    // handle has locked is refused with its contents intact. Read-write access lets the caller
    // read back through the same handle.
    return Remember(OpenFile(path, {FileAccess::ReadWrite, FileCreation::OpenOrCreate, FileLock::Exclusive, true}));
}

long _hread(HFILE file, void* buffer, long count) {
    // A negative count must be stopped here, since the cast to size_t would turn it into a huge
    // length. A null buffer passes only with a count of 0.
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
    // A failed read's -1 becomes the largest UINT, so callers must compare with HFILE_ERROR cast
    // to UINT; a test for a negative result cannot succeed.
    return static_cast<UINT>(ReadAll(file, buffer, count));
}

UINT _lwrite(HFILE file, LPCCH buffer, UINT count) {
    if (!IsOurFd(file) || (buffer == nullptr && count > 0)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<UINT>(HFILE_ERROR);
    }
    // Failure can come after part of the data has been written, because WriteAll writes in a loop
    // and reports -1 for the whole call.
    return static_cast<UINT>(WriteAll(file, buffer, count));
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    if (!IsOurFd(file) || origin < FILE_BEGIN || origin > FILE_END) {
        // Asks about the handle again to tell the two failures apart: a bad handle is reported
        // ahead of a bad origin.
        SetLastError(IsOurFd(file) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return HFILE_ERROR;
    }
    const std::int64_t position = platform::core::SystemSeek(file, offset, origin);
    if (position < 0) return HFILE_ERROR;
    // Positions are reported up to 2147483647. One byte further would not fit a 32-bit LONG and
    // could come back negative, like an error.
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
        // The number leaves the set before the descriptor is closed. Once closed, the system may
        // give the same number to another thread's open, and erasing afterwards would forget that
        // new file. It also makes a second _lclose fail here instead of closing someone else's
        // file. The entry stays gone even when SystemClose fails.
        if (files.fds.erase(file) == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return HFILE_ERROR;
        }
    }
    return platform::core::SystemClose(file) ? 0 : HFILE_ERROR;
}

int _commit(HFILE file) {
    if (!IsOurFd(file)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    return platform::core::SystemFlush(file) ? 0 : -1;
}

BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
    if (from == nullptr || to == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string source = HostPath(from);
    const std::string target = HostPath(to);
    const bool replace = (flags & MOVEFILE_REPLACE_EXISTING) != 0;
    // A rename may ignore the target's own protection; a read-only page is its owner's choice to keep.
    if (replace) {
        // Needed only when replacing; otherwise SystemRename itself refuses an existing target
        // with ERROR_ALREADY_EXISTS. A missing target, or one that is not a regular file, goes on
        // to the rename, which decides.
        const platform::core::Entry existing = platform::core::SystemLookUp(target);
        if (existing.kind == platform::core::EntryKind::File && !existing.ownerMayWrite) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    return platform::core::SystemRename(source, target, replace) ? TRUE : FALSE;
}

BOOL DeleteFileA(LPCSTR path) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string hostPath = HostPath(path);
    if (platform::core::SystemLookUp(hostPath).kind == platform::core::EntryKind::Folder) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return platform::core::SystemRemove(hostPath) ? TRUE : FALSE;
}

DWORD GetFileAttributesA(LPCSTR path) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_ATTRIBUTES;
    }
    const platform::core::Entry entry = platform::core::SystemLookUp(HostPath(path));
    switch (entry.kind) {
        case platform::core::EntryKind::Missing: SetLastError(ERROR_FILE_NOT_FOUND); return INVALID_FILE_ATTRIBUTES;
        case platform::core::EntryKind::Folder: return FILE_ATTRIBUTE_DIRECTORY;
        case platform::core::EntryKind::Other: return FILE_ATTRIBUTE_DEVICE;
        case platform::core::EntryKind::File: break;
    }
    // A read-only file yields FILE_ATTRIBUTE_READONLY alone, without the NORMAL bit, so test for
    // the read-only bit rather than for NORMAL.
    return entry.ownerMayWrite ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

bool platform::EnsureFolder(LPCSTR path) {
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    const std::string hostPath = HostPath(path);
    // Creates first and looks afterwards, so a folder that appears in between still counts as
    // success. Only "already exists" leads to the lookup, which sees a link as Other even when it
    // points to a folder.
    if (platform::core::SystemCreateFolder(hostPath)) return true;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
    if (platform::core::SystemLookUp(hostPath).kind == platform::core::EntryKind::Folder) return true;
    SetLastError(ERROR_ACCESS_DENIED);
    return false;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    std::string cwd;
    if (!platform::core::SystemCurrentFolder(cwd)) return 0;
    // Too small a buffer gets nothing and learns the size it needs, terminator included.
    if (buffer == nullptr || size < cwd.size() + 1) return static_cast<DWORD>(cwd.size() + 1);
    std::memcpy(buffer, cwd.c_str(), cwd.size() + 1);
    // Success returns the length without the terminator: for "/home/a" a buffer of 8 returns 7,
    // while a buffer of 7 returns the needed 8. A nonzero result below size therefore means the
    // text was copied, and 0 means the folder could not be found out.
    return static_cast<DWORD>(cwd.size());
}
