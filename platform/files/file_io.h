// What the old-style file calls and the handle calls share: opening with the share-mode lock,
// whole reads and writes, and the full-disk fault seam.
#pragma once
#include <cstddef>
#include <string>

#include "platform/types.h"

namespace platform::core {

// Backslashes are folder separators; ".\" is the current folder.
std::string HostPath(LPCSTR path);
// Sets the last error from an errno value.
void FailWithErrno(int error);

enum class FileLock { None, Shared, Exclusive };
// Writers and handles that shut out readers hold the exclusive lock; readers that shut out writers
// hold the shared one; readers that share everything take none.
FileLock LockFor(bool writes, bool denyRead, bool denyWrite);

// Opens path with the open(2) flags, takes the lock and truncates when asked (only once the lock is
// held). Never blocks: anything that is not a regular file (a folder, a named pipe, a device, a
// socket) is refused. The descriptor, or -1 with the last error set.
int OpenLocked(LPCSTR path, int flags, FileLock lock, bool truncate);

// Bytes read (fewer at the end of the file), or -1 with the last error set.
long ReadAll(int fd, void* buffer, std::size_t count);
// Bytes written (all of them), or -1 with the last error set; the fault seam applies here.
long WriteAll(int fd, const void* buffer, std::size_t count);

}  // namespace platform::core
