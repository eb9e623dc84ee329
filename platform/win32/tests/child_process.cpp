#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#include <vector>

#include "platform/files/win32/native_files.h"
#include "platform/win32/tests/child_process.h"

namespace platform::win32::testing {

int RunChild(const std::string& gtestFilter, const std::string& environment) {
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
    _wputenv(L"PINTALOO_TEST_CHILD=");
    if (!started) return -1;
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

bool IsChild(const std::string& environment) {
    const char* value = std::getenv("PINTALOO_TEST_CHILD");
    return value && environment == value;
}

}  // namespace platform::win32::testing
