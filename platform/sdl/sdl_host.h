// sdl_host.h -- what the SDL host shows of itself inside platform/sdl/ and to its tests.
#pragma once

#include <SDL.h>

// The window HostOpenWindow made, or null; tests read its renderer's pixels back.
SDL_Window* SdlHostWindow();
