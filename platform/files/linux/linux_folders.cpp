// The calls of the file service that POSIX leaves out: a rename that refuses to replace, and the
// randomness the temporary names draw on.
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/types.h>

#include <cerrno>

#include "platform/core/kernel_handles.h"
#include "platform/error.h"
#include "platform/files/posix/posix_errors.h"
#include "platform/files/system_files.h"

namespace platform::core {

bool SystemRename(const std::string& from, const std::string& to, bool replace) {
    const unsigned int flags = replace ? 0u : RENAME_NOREPLACE;
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0) return true;
    const int error = errno;
    SetLastError(error == EEXIST ? ERROR_ALREADY_EXISTS : ErrorFromErrno(error));
    return false;
}

bool SystemRandomBytes(unsigned char* bytes, std::size_t count) {
    return ::getrandom(bytes, count, 0) == static_cast<ssize_t>(count);
}

}  // namespace platform::core
