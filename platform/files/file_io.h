// What the old-style file calls and the handle calls share: paths, the share-mode lock, checked
// opens, whole reads and writes, and the full-disk fault seam.
#pragma once
#include <cstddef>
#include <string>

#include "platform/files/system_files.h"
#include "platform/types.h"

namespace platform::core {

// Backslashes are folder separators; ".\" is the current folder.
std::string HostPath(LPCSTR path);

// Writers and handles that shut out readers hold the exclusive lock; readers that shut out writers
// hold the shared one; readers that share everything take none.
FileLock LockFor(bool writes, bool denyRead, bool denyWrite);

// Opens path as SystemOpenFile does; a null path is ERROR_INVALID_PARAMETER. The file, or -1 with
// the last error set.
int OpenFile(LPCSTR path, const FileOpen& how);

// Bytes read (fewer at the end of the file), or -1 with the last error set.
long ReadAll(int file, void* buffer, std::size_t count);
// Bytes written (all of them), or -1 with the last error set; the fault seam applies here.
long WriteAll(int file, const void* buffer, std::size_t count);

}  // namespace platform::core
