// The old-style file calls and the handle file calls. Backslashes in paths are folder separators;
// share modes become locks held by the open file, so two handles of this program exclude each other
// as the modes say.
// Opening never blocks: a path that is not a regular file (a folder, a named pipe, a device) is
// refused with ERROR_ACCESS_DENIED, so a caller treats it as it treats a missing file.
#pragma once
#include <string>

#include "platform/files/work_folder_seed.h"
#include "platform/types.h"

using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;

constexpr int OF_READ = 0x0000;
constexpr int OF_WRITE = 0x0001;
constexpr int OF_READWRITE = 0x0002;
constexpr int OF_SHARE_COMPAT = 0x0000;
constexpr int OF_SHARE_EXCLUSIVE = 0x0010;
constexpr int OF_SHARE_DENY_WRITE = 0x0020;
constexpr int OF_SHARE_DENY_READ = 0x0030;
constexpr int OF_SHARE_DENY_NONE = 0x0040;

constexpr int FILE_BEGIN = 0;
constexpr int FILE_CURRENT = 1;
constexpr int FILE_END = 2;

HFILE _lopen(LPCSTR path, int mode);
HFILE _lcreat(LPCSTR path, int attributes);  // create or truncate, opened for writing
UINT _lread(HFILE file, void* buffer, UINT count);   // bytes read, or HFILE_ERROR as UINT
UINT _lwrite(HFILE file, LPCCH buffer, UINT count);  // bytes written, or HFILE_ERROR as UINT
long _hread(HFILE file, void* buffer, long count);
long _hwrite(HFILE file, LPCCH buffer, long count);
LONG _llseek(HFILE file, LONG offset, int origin);   // new position, or HFILE_ERROR
HFILE _lclose(HFILE file);                           // 0, or HFILE_ERROR
int _commit(HFILE file);                             // flushes to the disk: 0, or -1

// Not constexpr: a pointer made from an integer is not a constant expression.
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_DEVICE = 0x40;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;
constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD shareMode, void* security, DWORD disposition, DWORD flags,
                   HANDLE templateFile);
BOOL ReadFile(HANDLE file, void* buffer, DWORD count, DWORD* read, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, DWORD* written, void* overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
BOOL FlushFileBuffers(HANDLE file);
BOOL CloseHandle(HANDLE handle);  // files, mutexes
// A rename within a folder is atomic. A target its owner made read-only is not replaced
// (ERROR_ACCESS_DENIED): the owner marked it to be kept, and the save reports it rather than
// overwrite it.
BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags);
BOOL DeleteFileA(LPCSTR path);
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
// What is at path, the link itself when it is one: FILE_ATTRIBUTE_NORMAL (with _READONLY when its
// owner may not write it) for a regular file, _DIRECTORY for a folder, _DEVICE for anything else (a
// named pipe, a device, a socket, a link); INVALID_FILE_ATTRIBUTES when nothing is there.
DWORD GetFileAttributesA(LPCSTR path);

namespace platform {

// Creates, for writing, a new file in the folder of path under a name nothing else uses
// (".NAME.new-XXXXXX"), mode 0600, never through a link and never over an entry already there, so a
// file or link planted beside the page is not written through. The handle, closed with _lclose, and
// its path in temporary; HFILE_ERROR with the last error.
HFILE CreateTemporaryBeside(LPCSTR path, std::string& temporary);
// True when path is a folder: made now, one only its owner can enter (mode 0700), or one already
// there. A link or a file in its place is refused (ERROR_ACCESS_DENIED), so nothing saved into the
// folder goes through a link planted there.
bool EnsureFolder(LPCSTR path);
// Removes the temporary files CreateTemporaryBeside left in folder when a run was cut short (and a
// ".tmp" or ".seeding" of an older version), never following a link. Only the copy that holds the
// single-instance guard may call it, and it spares every temporary written in the last minute: a
// seeding step or a save on a slow card may be writing it now.
constexpr unsigned kStaleTemporaryAgeSeconds = 60;
void RemoveStaleTemporaries(LPCSTR folder);
// True when name is one CreateTemporaryBeside makes (or an older version's leftover of a page).
bool IsOurTemporaryName(const std::string& name);

// The working folder (the current folder at this call) is held open and locked while the program
// runs: two copies never share one page folder, a cleaner cannot delete the lock from under the
// running copy, and a folder removed and made again under its name is found again. The single-
// instance guard takes it beside its marker.
enum class WorkFolderHold { Held, HeldByAnother, Unsupported };
WorkFolderHold HoldWorkFolder();
void ReleaseWorkFolder();

// Why the file at path exists and cannot be opened by this user, for a person, with what to do
// ("belongs to root …; to give it back: sudo chown …"); "" when it can be opened or is not there.
std::string WhyCannotOpen(LPCSTR path);
// Said at the start when the program runs with another user's home (root with a child's HOME); "".
std::string HomeOwnerNotice();

// Test-only fault seam, a full disk on demand (no product code calls it). After
// FailFileWritesAfter(n) the writes of _lwrite, _hwrite and WriteFile put at most n more bytes on
// disk, all files together; from then on they fail with ERROR_DISK_FULL as on a full disk (a write
// that crosses the limit writes its first part, then fails). FailFileWritesAfter(-1) ends it.
// Process-wide and safe from any thread, so a test can fill the disk under the running program.
void FailFileWritesAfter(long long bytes);

}  // namespace platform
