/*
 * Maps SDL key codes two ways: VirtualKey gives the code of the key itself, whatever modifiers are
 * held, and TypedCharacter gives the text it types. Both are plain lookups without state, and 0
 * from either means the key has no mapping.
 */
#include "platform/sdl/sdl_keys.h"

namespace platform::sdl {

// Letters and digits take their ASCII codes, letters always as capitals. The left and right Shift,
// Ctrl and Alt keys share one code each.
UINT VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<UINT>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<UINT>('0' + (key - SDLK_0));
    // The function keys are consecutive on both sides: F5 is 0x70 + 4 = 0x74.
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<UINT>(0x70 + (key - SDLK_F1));
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    default: return 0;
    }
}

char TypedCharacter(SDL_Keycode key, Uint16 modifiers) {
    // Ctrl suppresses the character even for Enter, Tab and Escape.
    if (modifiers & KMOD_CTRL) return 0;
    bool shift = (modifiers & KMOD_SHIFT) != 0;
    bool caps = (modifiers & KMOD_CAPS) != 0;
    if (key >= SDLK_a && key <= SDLK_z) {
        char c = static_cast<char>('a' + (key - SDLK_a));
        // Shift and Caps Lock cancel each other, so both together give a small letter.
        return shift != caps ? static_cast<char>(c - 'a' + 'A') : c;
    }
    // With Shift held, a digit key falls through to the switch and types nothing.
    if (key >= SDLK_0 && key <= SDLK_9 && !shift) return static_cast<char>('0' + (key - SDLK_0));
    switch (key) {
    case SDLK_SPACE: return ' ';
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return '\r';
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    default: return 0;
    }
}

}  // namespace platform::sdl
