#include "platform/core/win32/call_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace platform::win32 {
namespace {

std::FILE* LogFile() {
    static std::FILE* file = [] {
        const char* path = std::getenv("PINTALOO_WINMM_LOG");
        return path && *path ? std::fopen(path, "ab") : nullptr;  // one \n per line, as the tests read it
    }();
    return file;
}

}  // namespace

bool CallLogOn() { return LogFile() != nullptr; }

void LogCall(const char* format, ...) {
    std::FILE* file = LogFile();
    if (!file) return;
    // The timer thread logs the music's messages while the window thread logs the sounds.
    static std::mutex lock;
    std::lock_guard guard(lock);
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fflush(file);
}

}  // namespace platform::win32
