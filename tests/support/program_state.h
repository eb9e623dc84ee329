// Puts every program-wide value the program keeps back as it is at process start, so a test process
// can run the whole program once per test, in any order. Call it with no program running.
#pragma once
#include <algorithm>
#include <iterator>

#include "app/app_globals.h"
#include "app/page_autosave.h"
#include "app/page_sequence.h"
#include "app/single_instance_guard.h"
#include "diag/log.h"
#include "music/music_controller.h"
#include "music/no_repeat_picker.h"
#include "pages/load_pages.h"
#include "platform/clock/session_end.h"
#include "platform/instance/instance_channel.h"
#include "platform/window/test_hooks.h"
#include "screen/button_layout.h"
#include "screen/dialogs.h"
#include "screen/frame_bitmaps.h"
#include "screen/operation_state.h"

namespace test_support {

inline void ResetProgramState() {
    platform::core::ResetWindowSystemForTests();
    platform::core::ResetSessionEndForTests();
    CloseLogForTests();
    InstanceGuard.ReleaseForTests();
    platform::core::ResetInstanceForTests();
    TheMusicController.ResetForTests();
    ResetAppGlobalsForTests();
    PageSequence::ResetForTests();
    ResetPageAutosave();
    LoadPages::ResetForTests();
    ResetDialogStateForTests();
    ResetButtonsForTests();
    ResetFrameBitmapsForTests();
    ResetBusyDepthForTests();
    std::fill(std::begin(UsedFlags), std::end(UsedFlags), 0);
}

}  // namespace test_support
