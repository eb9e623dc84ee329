// SDL key codes to the program's virtual-key codes and typed characters.
#pragma once
#include <SDL.h>

#include "platform/types.h"

namespace platform::sdl {

UINT VirtualKey(SDL_Keycode key);
// The character a key types with the given modifiers; 0 when it types none.
char TypedCharacter(SDL_Keycode key, Uint16 modifiers);

}  // namespace platform::sdl
