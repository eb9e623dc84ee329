// Start-up, the message loop and shutdown.
#include <string>

#include "app/app.h"
#include "app/app_globals.h"
#include "app/parent_settings.h"
#include "app/single_instance_guard.h"
#include "app/start_notices.h"
#include "diag/log.h"
#include "music/music_controller.h"
#include "music/sound_effects.h"
#include "pages/screen_geometry.h"
#include "screen/dialogs.h"
#include "screen/frame_bitmaps.h"
#include "screen/string_table.h"

// The platform's screen is the one the program is laid out on.
static_assert(layout::kScreenWidth == platform::kScreenWidth && layout::kScreenHeight == platform::kScreenHeight);

namespace {

// Holds one reference from DirectDrawCreate until LeaveFullScreenMode releases it; null means the
// display mode is not ours to restore.
LPDIRECTDRAW FullScreenDisplay = nullptr;

}  // namespace

HWND MainWindow = nullptr;
HCURSOR ArrowCursor = nullptr;
HCURSOR EditCursor = nullptr;
HCURSOR WaitCursor = nullptr;
HCURSOR CurrentCursor = nullptr;

void ResetWindowProcStateForTests();

// Only forgets the handles: nothing is released or destroyed, so a held display must go through
// LeaveFullScreenMode first.
void ResetAppGlobalsForTests() {
    FullScreenDisplay = nullptr;
    MainWindow = nullptr;
    ArrowCursor = nullptr;
    EditCursor = nullptr;
    WaitCursor = nullptr;
    CurrentCursor = nullptr;
    ResetWindowProcStateForTests();
}

void RegisterMainWindowClass(HINSTANCE instance) {
    WNDCLASSEXA cls{};
    cls.cbSize = 48;
    cls.style = CS_BYTEALIGNCLIENT;
    cls.lpfnWndProc = MainWndProc;
    cls.hInstance = instance;
    cls.hIcon = LoadIconA(instance, "ZRKIcon");
    cls.lpszClassName = kMainClassName;
    RegisterClassExA(&cls);
}

// Returns 1 with FullScreenDisplay held, or 0 with it null again: each failed step after creation
// drops the reference, so LeaveFullScreenMode may be called after either result.
int EnterFullScreenMode(HWND window) {
    if (FAILED(DirectDrawCreate(nullptr, &FullScreenDisplay, nullptr))) {
        LogMessage("DirectDrawCreateEx");
        FullScreenDisplay = nullptr;
        return 0;
    }
    // DirectDraw wants the exclusive level set before a full-screen mode change, so this comes
    // ahead of SetDisplayMode.
    if (FAILED(FullScreenDisplay->SetCooperativeLevel(window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE))) {
        LogMessage("SetCooperativeLevel");
        FullScreenDisplay->Release();
        FullScreenDisplay = nullptr;
        return 0;
    }
    if (FAILED(FullScreenDisplay->SetDisplayMode(layout::kScreenWidth, layout::kScreenHeight, 32))) {
        LogMessage("SetDisplayMode");
        FullScreenDisplay->Release();
        FullScreenDisplay = nullptr;
        return 0;
    }
    return 1;
}

void LeaveFullScreenMode() {
    if (!FullScreenDisplay) return;
    // The mode is restored through the object, so this must come before its release.
    FullScreenDisplay->RestoreDisplayMode();
    FullScreenDisplay->Release();
    FullScreenDisplay = nullptr;
}

HWND CreateMainWindow(HINSTANCE instance, int showCommand) {
    // A popup has no border or title bar, so the client area is the whole layout size.
    HWND window = CreateWindowExA(0, kMainClassName, kMainWindowTitle, WS_POPUP, 0, 0, layout::kScreenWidth,
                                  layout::kScreenHeight, nullptr, nullptr, instance, nullptr);
    if (!window) return nullptr;
    MainWindow = window;
    // The shared area has 4 bytes, so the handle is narrowed to 32 bits; IsFirstInstance in a
    // later start widens it again.
    SharedMainWindow = HandleToULong(window);
    // The result is ignored on purpose of flow: after a failure start-up carries on in the current
    // display mode.
    EnterFullScreenMode(window);
    InitDialogItemLists();
    LoadFrameBitmaps(instance);
    LoadSoundEffects(instance);
    // Timer 1 ticks every 50 ms, about 20 times a second. Without it the window is torn down
    // before it was ever shown, and the null result makes WinMain end.
    if (!SetTimer(window, 1, 50, nullptr)) {
        const char* text = LoadText(2, 0);
        const char* caption = LoadText(1, 1);
        MessageBoxA(window, text, caption, MB_ICONWARNING);
        OnDestroy(window);
        return nullptr;
    }
    ShowWindow(window, showCommand);
    return window;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    ProgramInstance = instance;
#ifdef PINTALOO_DIAG_LOG
    OpenLog();
#endif
    std::string mutexName = std::string(kMainClassName) + "S" + kMutexSuffix;
    if (!InstanceGuard.IsFirstInstance(mutexName.c_str())) return 0;
    // Only the copy that runs may clear what a save cut short left: another copy's save may be under way.
    platform::RemoveStaleTemporaries(".\\SaveQZ20");
    platform::RemoveStaleTemporaries(".\\SaveQZ20\\.history");
    platform::RemoveStaleTemporaries(".");
    ReportStartNotices();
    const ParentSettings settings = LoadParentSettings(commandLine);
    // Must precede InitMusic, since the volumes only reach outputs opened afterwards.
    ApplyParentSettings(settings);
    RegisterMainWindowClass(instance);
    if (!CreateMainWindow(instance, showCommand)) {
        TheMusicController.CloseMusic();
        return 0;
    }
    // With the music turned off the song is never opened, and coming back to the front starts none.
    if (settings.Music) {
        TheMusicController.InitMusic();
        TheMusicController.MusicStarted = 1;
    }
    MSG msg{};
    BOOL got;
    // GetMessageA gives 0 for WM_QUIT and -1 for an error, so the result is compared rather than
    // used as a plain truth value; after -1, msg holds no message to dispatch.
    while ((got = GetMessageA(&msg, nullptr, 0, 0)) != 0) {
        if (got == -1) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Whatever ended the loop, the music's timer thread stops before the static objects go.
    TheMusicController.CloseMusic();
    // The loop ends on WM_QUIT, whose wParam carries the exit code.
    return static_cast<int>(msg.wParam);
}
