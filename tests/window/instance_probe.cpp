// A tiny program for the single-instance test: the first copy shows a disabled window and waits to
// be raised and enabled by a second copy, which then ends.
#include <unistd.h>

#include <cstdio>

#include "platform/headless/headless_host.h"
#include "platform/platform.h"

namespace {
// Plays one of two roles, chosen by whether the named mutex already existed. The first copy
// publishes its window handle and polls until that window is enabled, restored and raised; a later
// copy reads the handle, makes those changes and ends. Exit code 0 means success, 3 that the wait
// ran out, 4 that no handle was published.
LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProcA(hwnd, msg, wParam, lParam); }
}  // namespace

int main() {
    platform::headless::HeadlessHost host;
    platform::SetHost(&host);
    HANDLE marker = CreateMutexA(nullptr, TRUE, "PintalooProbe-instance");
    // Read directly after CreateMutexA, before another call can replace the error.
    bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    if (existed) {
        HWND other = ULongToHwnd(SharedInstanceData());
        if (!other) return 4;
        if (IsIconic(other)) ShowWindow(other, SW_RESTORE);
        SetForegroundWindow(other);
        EnableWindow(other, TRUE);
        std::printf("second\n");
        return 0;
    }
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof(cls);
    cls.lpfnWndProc = Proc;
    cls.lpszClassName = "Probe";
    RegisterClassExA(&cls);
    HWND hwnd = CreateWindowExA(0, "Probe", "probe", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(hwnd, SW_MINIMIZE);
    EnableWindow(hwnd, FALSE);
    SharedInstanceData() = HandleToULong(hwnd);
    std::printf("first\n");
    // A piped stdout is buffered; without the flush, a reader waiting for this line would not see
    // it yet.
    std::fflush(stdout);
    for (int i = 0; i < 10000; ++i) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        if (IsWindowEnabled(hwnd) && !IsIconic(hwnd) && host.Raised() > 0) {
            std::printf("raised\n");
            CloseHandle(marker);
            return 0;
        }
        host.Advance(1);
        usleep(1000);
    }
    return 3;
}
