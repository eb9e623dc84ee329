// The browser's names of keys (KeyboardEvent.key) as the virtual-key codes and typed characters
// the program's messages carry. Kept apart from the host so the native tests can check the table.
#pragma once
#include "platform/types.h"

namespace platform::web {

struct WebKey {
    UINT vk = 0;   // 0: a key the program has no code for
    char ch = 0;   // the character WM_CHAR carries, 0 for none
};

// ctrl: a Control or Meta key is held, so the key types nothing.
WebKey TranslateKey(const char* key, bool ctrl);

}  // namespace platform::web
