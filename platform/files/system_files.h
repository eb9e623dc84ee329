// What the system part of the file service provides (files/posix/ and files/linux/ on Linux; one subfolder per
// system). The shared part in files/ decodes the old-style open modes and the handle calls' share
// modes, keeps the table of open files, runs the write seam, names the temporaries of the atomic
// replace and recognises stale ones; these are only the calls it cannot make itself.
//
// Paths come with '/' between folders (HostPath). A file is the system part's small non-negative
// number for it (a descriptor on POSIX). Every call that fails sets the last error in the program's
// own codes, and none of them blocks on anything but the disk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::core {

enum class FileLock { None, Shared, Exclusive };
enum class FileAccess { Read, Write, ReadWrite };
enum class FileCreation { OpenExisting, CreateNew, OpenOrCreate };

struct FileOpen {
    FileAccess access = FileAccess::Read;
    FileCreation creation = FileCreation::OpenExisting;
    // Held as long as the file is open, and by the open file itself: two opens in one process
    // exclude each other as two processes do. Taken without waiting: a file held against it is
    // ERROR_SHARING_VIOLATION.
    FileLock lock = FileLock::None;
    bool truncate = false;  // emptied once the lock is held, so a refused open leaves it whole
};

// Opens a regular file (a new one with mode 0600). Anything else (a folder, a named pipe, a device,
// a socket) is ERROR_ACCESS_DENIED; a missing folder is ERROR_PATH_NOT_FOUND, a missing file in an
// existing folder ERROR_FILE_NOT_FOUND. The file, or -1.
int SystemOpenFile(const std::string& path, const FileOpen& how);
// Creates a new file for reading and writing, mode 0600, never through a link and never over
// anything already there (then ERROR_FILE_EXISTS). The file, or -1.
int SystemCreateNewFile(const std::string& path);

// One read or write of at most `count` bytes, taken up again after a signal: the bytes moved (0 for
// a read at the end of the file), or -1.
long SystemRead(int file, void* buffer, std::size_t count);
long SystemWrite(int file, const void* buffer, std::size_t count);
// Moves the position (origin FILE_BEGIN, FILE_CURRENT or FILE_END): the new position, or -1.
std::int64_t SystemSeek(int file, std::int64_t offset, int origin);
// The file's size, or -1.
std::int64_t SystemFileSize(int file);
// Puts what was written on the disk itself.
bool SystemFlush(int file);
// Closes the file and drops its lock.
bool SystemClose(int file);

enum class EntryKind { Missing, File, Folder, Other };
struct Entry {
    EntryKind kind = EntryKind::Missing;
    bool ownerMayWrite = false;
};
// What is at path, the link itself when it is one.
Entry SystemLookUp(const std::string& path);
// Renames within one file system in one step: whoever opens `to` finds the old file or the new one,
// never a part. Without `replace`, an existing `to` is kept (ERROR_ALREADY_EXISTS).
bool SystemRename(const std::string& from, const std::string& to, bool replace);
// Removes a file (or a link, never what it points to).
bool SystemRemove(const std::string& path);
// Makes a folder, mode 0700; anything already at path is ERROR_ALREADY_EXISTS.
bool SystemCreateFolder(const std::string& path);
// Removes every entry of folder, other than folders, whose name `wanted` accepts and that was last
// written at least olderThanSeconds ago, never following a link. A folder that cannot be read is
// left alone.
void SystemRemoveEntries(const std::string& folder, bool (*wanted)(const std::string& name), unsigned olderThanSeconds);
// The names of the entries of folder that are not folders (links are left out); empty when it
// cannot be read.
std::vector<std::string> SystemFileNames(const std::string& folder);
// The working folder, held open and locked for this process: what guards the pages, since no
// cleaner removes a folder holding a child's pages and no other account can take it. Held or
// HeldByAnother; Unsupported where the system has no such lock or needs none (a current folder that
// cannot be removed while a process is in it).
enum class FolderHold { Held, HeldByAnother, Unsupported };
// Opens the current folder as the held working folder, locking it without waiting.
FolderHold SystemHoldWorkFolder();
void SystemReleaseWorkFolder();
// When the held working folder has been removed and a folder of the same name, this user's and
// locked by no one, has been made again, makes that folder the current one and holds it, so relative
// paths find it again. Cheap when nothing changed; called before every relative path is used.
void SystemFollowWorkFolder();
// The current folder, or false; the held working folder's name while it is gone.
bool SystemCurrentFolder(std::string& folder);

// Why the regular file at path cannot be opened for reading, said for a person with what to do
// ("belongs to root …; to give it back: …"); "" when it can be, or is not there.
std::string SystemWhyUnopenable(const std::string& path);
// What a person should know when the program runs with another user's home (root with a child's
// HOME, as sudo -E or su -m leave it), or "".
std::string SystemHomeNotice();

// Fills bytes from the system's source of randomness, or false.
bool SystemRandomBytes(unsigned char* bytes, std::size_t count);
// A number that tells this process from the others running now.
unsigned SystemProcessNumber();

}  // namespace platform::core
