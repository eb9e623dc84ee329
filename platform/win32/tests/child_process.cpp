/*
 * Starts the running executable again with a GoogleTest filter and waits for its exit code. The
 * parent puts a word in PINTALOO_TEST_CHILD, the child inherits a copy with the environment, and
 * IsChild compares that copy with the word a test expects. The variable belongs to the whole
 * process, so two starts at once from different threads could mix their words.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "platform/files/win32/native_files.h"
#include "platform/win32/tests/child_process.h"

namespace platform::win32::testing {

namespace {

// Until the process ends or 30 s have gone; with messages, dispatching the thread's window messages.
bool AwaitEnd(HANDLE process, bool messages) {
    if (!messages) return WaitForSingleObject(process, 30000) == WAIT_OBJECT_0;
    const ULONGLONG until = GetTickCount64() + 30000;
    for (;;) {
        // Read anew each round and taken off the deadline, so a steady flow of messages cannot
        // stretch the 30 s.
        const ULONGLONG now = GetTickCount64();
        if (now >= until) return false;
        const DWORD woke = MsgWaitForMultipleObjects(1, &process, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) return true;
        if (woke != WAIT_OBJECT_0 + 1) return false;
        // PeekMessageW also runs the window procedure for messages sent by other processes, even
        // when it returns none, which lets a child blocked in SendMessage go on.
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
}

int Run(const std::string& gtestFilter, const std::string& environment, bool messages) {
    std::vector<wchar_t> self(MAX_PATH);
    if (GetModuleFileNameW(nullptr, self.data(), MAX_PATH) == 0) return -1;
    const std::string command = "\"" + Utf8FromWide(reinterpret_cast<const char16_t*>(self.data())) +
                                "\" --gtest_filter=" + gtestFilter;
    std::u16string wide = WidePath(command.c_str());
    // WidePath turns slashes into backslashes; a filter has none.
    const std::u16string name = WidePath(("PINTALOO_TEST_CHILD=" + environment).c_str());
    _wputenv(reinterpret_cast<const wchar_t*>(name.c_str()));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(nullptr, reinterpret_cast<wchar_t*>(wide.data()), nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &process);
    // An empty value removes the variable. This comes before the start is checked, so a failed
    // start leaves no word behind.
    _wputenv(L"PINTALOO_TEST_CHILD=");
    if (!started) return -1;
    DWORD code = static_cast<DWORD>(-1);
    // After a timeout code keeps its initial value, and the caller gets -1.
    if (AwaitEnd(process.hProcess, messages)) GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

}  // namespace

int RunChild(const std::string& gtestFilter, const std::string& environment) {
    return Run(gtestFilter, environment, false);
}

int RunChildTakingMessages(const std::string& gtestFilter, const std::string& environment) {
    return Run(gtestFilter, environment, true);
}

bool IsChild(const std::string& environment) {
    const char* value = std::getenv("PINTALOO_TEST_CHILD");
    return value && environment == value;
}

}  // namespace platform::win32::testing
