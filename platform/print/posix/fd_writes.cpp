/*
 * One write may take only part of the bytes, so the loop goes on from the count already written
 * until none remain.
 */
#include "platform/print/posix/fd_writes.h"

#include <unistd.h>

#include <cerrno>

namespace platform::print {

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace platform::print
