// Asks the running program whether the session may end, as Windows asks at a logout, then tells it
// the session goes on (WM_QUERYENDSESSION, then WM_ENDSESSION with FALSE), for the Wine scenario
// that checks a query alone keeps the colouring and leaves the program running. It prints the
// answer. Exit code: 0 when the window answered TRUE, 1 when it answered otherwise, 2 when no
// window of the program was found, 3 when a message got no answer within 10 s.
// A program of its own: it sees none of the program's declarations.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>

namespace {

// The class of the program's one top-level window (the host's window class).
constexpr wchar_t kClassName[] = L"Pintaloo20Window";
constexpr UINT kTimeoutMs = 10000;

// False when the window did not answer in time (or hangs); its answer in *answer otherwise.
bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* answer) {
    return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kTimeoutMs, answer) != 0;
}

}  // namespace

int main() {
    HWND window = FindWindowW(kClassName, nullptr);
    if (!window) {
        std::printf("no window of class Pintaloo20Window\n");
        return 2;
    }
    DWORD_PTR answer = 0;
    if (!Send(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, &answer)) {
        std::printf("WM_QUERYENDSESSION: no answer (error %lu)\n", GetLastError());
        return 3;
    }
    std::printf("WM_QUERYENDSESSION: answered %llu%s\n", static_cast<unsigned long long>(answer),
                answer == TRUE ? " (TRUE)" : "");
    std::fflush(stdout);
    DWORD_PTR ignored = 0;
    if (!Send(window, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF, &ignored)) {
        std::printf("WM_ENDSESSION: no answer (error %lu)\n", GetLastError());
        return 3;
    }
    std::printf("WM_ENDSESSION FALSE: handled\n");
    return answer == TRUE ? 0 : 1;
}
