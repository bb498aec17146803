// sdl_input_keys.h -- the SDL host's key translation: SDL scancodes into the platform's virtual-key codes.
// Private to platform/hosts/sdl/ (and its tests).
#pragma once

#include <SDL.h>

#include "platform/win32.h"

// The virtual-key code of a physical key, or 0 for a key the program has no code for (dropped).
// Scancodes follow the key's position, so letters do not move with the keyboard layout.
UINT VirtualKeyFromScancode(SDL_Scancode scancode);
