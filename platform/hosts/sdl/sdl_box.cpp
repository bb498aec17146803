// sdl_box.cpp -- the program's message boxes as SDL's; one that cannot be shown says why.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/hosts/host.h"
#include "platform/support/program.h"
#include "platform/hosts/sdl/sdl_internal.h"
#include "platform/win32.h"

namespace {

Uint32 MessageBoxFlags(unsigned type) {
    switch (type & 0xF0) {
        case MB_ICONERROR:
            return SDL_MESSAGEBOX_ERROR;
        case 0x30:
            return SDL_MESSAGEBOX_WARNING;  // MB_ICONEXCLAMATION
        default:
            return SDL_MESSAGEBOX_INFORMATION;
    }
}

}  // namespace

// The program writes every box's line on standard error itself (with the cause of a failed load,
// which only it knows). After a close request no box is shown: the program is on its way out.
int HostMessageBox(const char* text, const char* title, unsigned type) {
    if (CloseRequested()) return IDOK;
    // SDL's box blocks until it is dismissed; keys pressed meanwhile wait in SDL's queue.
    // A controller's Back answers it too, as Return does.
    StartAnsweringBox();
    // As wide as its title needs, so that the window manager shows the title whole.
    std::string shownText = BoxTextForTitle(text, title);
    int shown = SDL_ShowSimpleMessageBox(MessageBoxFlags(type), title, shownText.c_str(), g_sdl.window);
    if (StopAnsweringBox()) return IDOK;
    if (shown != 0) {
        // The box's process ends when the display goes: then the program's own connection is gone
        // too, and looking at it ends the program with its one line for that.
        SDL_PumpEvents();
        std::fprintf(stderr, "%s: the box could not be shown: %s\n", PlatformProgramName(), SDL_GetError());
        std::fflush(stderr);
    }
    return IDOK;
}
