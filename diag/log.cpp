// The diagnostic log. Off unless OpenLog has run; each record is appended and the file closed again,
// so every record is on disk when the call returns.
#include "diag/log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/clock.h"
#include "platform/error.h"
#include "platform/window.h"

namespace {

constexpr const char* kLogFile = "log.txt";

int LogEnabled = 0;
int LogStartTime = 0;

// Whole tenths of a second, rounded down: 12345 ms gives 123.
int Deciseconds() { return static_cast<int>(timeGetTime()) / 100; }

}  // namespace

int LogMessage(const char* format, ...) {
    // A log that is off counts as success; 0 is returned only when the file cannot be opened.
    if (!LogEnabled) return 1;
    std::FILE* file = std::fopen(kLogFile, "a+");
    if (!file) return 0;
    // Tenths of a second since OpenLog, so 25 means 2.5 s.
    std::fprintf(file, "%i:  ", Deciseconds() - LogStartTime);
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputs("\n", file);
    std::fclose(file);
    return 1;
}

int OpenLog() {
    // Empties the log left by an earlier run and shows that it can be written before logging is
    // switched on.
    std::FILE* file = std::fopen(kLogFile, "wb");
    if (!file) return 0;
    std::fclose(file);
    // Both must be set before the header goes out, or LogMessage would drop it.
    LogStartTime = Deciseconds();
    LogEnabled = 1;
    std::time_t now = std::time(nullptr);
    LogMessage("Log file for Pintaloo: %s\nTime Message", std::ctime(&now));
    return 1;
}

void CloseLogForTests() { LogEnabled = 0; }

void LogLastError() {
    // Read first, since later system calls may overwrite the thread's error code.
    DWORD code = GetLastError();
    if (code == 0) return;
    char* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in `text`, hence
    // the cast and the LocalFree below.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM,
                                  nullptr, code, LANG_USER_DEFAULT_NEUTRAL, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    if (length && text) {
        LogMessage("LogLastError: %i: %s", static_cast<int>(code), text);
        LocalFree(text);
    } else {
        LogMessage("Unknown error");
    }
}

void ClearLastError() { SetLastError(ERROR_SUCCESS); }

void ReportAssertionFailure(const char* expression, const char* file, unsigned line) {
    // This first pass only measures; the size leaves out the terminating zero, hence the + 1.
    int size = std::snprintf(nullptr, 0, "at line %u in file %s: \"%s\": OK to continue.", line, file, expression);
    std::vector<char> text(static_cast<std::size_t>(size) + 1);
    std::snprintf(text.data(), text.size(), "at line %u in file %s: \"%s\": OK to continue.", line, file, expression);
    MessageBeep(0);
    MessageBoxA(nullptr, text.data(), "ASSERTION FAILURE", MB_OKCANCEL | MB_ICONHAND | MB_TASKMODAL);
}
