/*
 * Tells a first start from a later one by whether the named mutex already exists. The open handle,
 * not ownership, is the marker, so the mutex is released at once but its handle is kept.
 */
#include "app/single_instance_guard.h"

#include "platform/platform.h"

SingleInstanceGuard::~SingleInstanceGuard() {
    if (mutex) CloseHandle(mutex);
}

void SingleInstanceGuard::ReleaseForTests() {
    if (mutex) CloseHandle(mutex);
    mutex = nullptr;
}

bool SingleInstanceGuard::IsFirstInstance(const char* mutexName) {
    mutex = CreateMutexA(nullptr, TRUE, mutexName);
    bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    if (mutex) ReleaseMutex(mutex);
    if (!existed) return true;
    HWND other = ULongToHwnd(SharedMainWindow);
    if (!other) return false;
    if (IsIconic(other)) ShowWindow(other, SW_RESTORE);
    SetForegroundWindow(other);
    EnableWindow(other, TRUE);
    return false;
}
