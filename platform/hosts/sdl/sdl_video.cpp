// sdl_video.cpp -- starting SDL's video on a display a person can see, and ending the program
// with one line when that display goes away.
#include <SDL.h>
#include <dlfcn.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/hosts/sdl/sdl_present_glprobe.h"
#include "platform/support/program.h"
#include "platform/hosts/sdl/sdl_host.h"
#include "platform/hosts/sdl/sdl_internal.h"

namespace {

// The process that set the handler below: the program's own.
pid_t s_displayOwner = 0;
// The line for a lost display, made when the handler is set: the handler only writes it.
char s_lostLine[160] = "";

// Xlib's own handler for a lost display prints two lines and exits; one line says it as well.
// SDL shows each box from a process forked from the program, which inherits the handler and has a
// connection of its own to the same display: there it ends at once and says nothing, running none
// of the program's exit handlers (the audio device they close is the program's, and its locks were
// copied in whatever state they had). The program, whose box is then gone, says it and exits.
int LostDisplay(void*) {
    if (getpid() != s_displayOwner) _exit(1);
    ssize_t written = write(STDERR_FILENO, s_lostLine, std::strlen(s_lostLine));
    (void)written;
    std::exit(1);
}

// SDL loads Xlib itself, so its handler is set through the library SDL already has open.
void CatchLostDisplay() {
    std::snprintf(s_lostLine, sizeof s_lostLine, "%s: lost the connection to the display\n",
                  PlatformProgramName());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"))) {
        s_displayOwner = getpid();
        set(LostDisplay);
    }
    dlclose(xlib);
}

// A process forked from the program (SDL shows each box from one, the GL question runs in one)
// holds the program's connection to the display: were it to outlive the program, killed, the
// program's window would stay on the screen, frozen, with the box. It ends with the program.
pid_t s_forkingProcess = 0;

void EndWithTheProgram() {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The program may have ended between the fork and the line above.
    if (getppid() != s_forkingProcess) _exit(1);
}

void WatchForks() {
    static bool watched = false;
    if (watched) return;
    watched = true;
    pthread_atfork([] { s_forkingProcess = getpid(); }, nullptr, EndWithTheProgram);
}

// SDL's video started without the input method it would open at once: the host opens it itself
// once the program asks for typed text (sdl_text_x11.cpp).
bool StartVideoSubsystem() {
    HoldInputMethod();
    bool started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    ReleaseInputMethod();
    return started;
}

}  // namespace

// The host may be used before main() has started SDL's video (tests do), so it starts it itself.
bool EnsureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    return StartVideoSubsystem();
}

bool InitVideoDriver(std::string* reasons) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) {
        if (EnsureVideo()) return true;
        *reasons = std::string("SDL_VIDEODRIVER=") + asked + ": " + SDL_GetError();
        return false;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // SDL would fall back on drivers that show nothing (offscreen, dummy): those are only for whoever
    // asks for them by name. Display servers that nothing points at are not tried either, which also
    // keeps their client libraries from printing complaints of their own.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    for (int i = 0; i < SDL_GetNumVideoDrivers(); i++) {
        const char* driver = SDL_GetVideoDriver(i);
        if (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy") ||
            !std::strcmp(driver, "evdev"))
            continue;
        if (!std::strcmp(driver, "x11") && !(x11 && *x11)) continue;
        if (!std::strcmp(driver, "wayland") && !(wayland && *wayland)) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (StartVideoSubsystem()) return true;
        *reasons += std::string(reasons->empty() ? "" : "; ") + driver + ": " + SDL_GetError();
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    *reasons = std::string("no X server or Wayland compositor could be reached (DISPLAY is ") +
               (x11 ? "\"" : "") + (x11 ? x11 : "not set") + (x11 ? "\"" : "") +
               (reasons->empty() ? "" : "; ") + *reasons + ")";
    return false;
}

bool SdlHostStartEvents() {
    // SDL connects to the session's D-Bus as it starts (to hold off the screensaver). Where no
    // session bus is named (DBUS_SESSION_BUS_ADDRESS, or one in XDG_RUNTIME_DIR, which libdbus
    // finds itself), libdbus would fork a dbus-launch to find or start one for the X display:
    // 1.4 ms before the first frame, and where it starts one, a bus that outlives the game and
    // offers it nothing (SDL then holds off the X server's own screensaver, as it does anyway).
    // Without a display named while SDL starts its events, libdbus does not look for one there.
    const char* display = std::getenv("DISPLAY");
    std::string held = display ? display : "";
    bool hide = display && !std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (hide) unsetenv("DISPLAY");
    bool started = SDL_Init(SDL_INIT_EVENTS) == 0;
    if (hide) setenv("DISPLAY", held.c_str(), 1);
    return started;
}

bool SdlHostStartVideo() {
    WatchForks();
    // The GL driver is asked what it is while this process starts its own video.
    StartGlProbe();
    std::string reasons;
    if (!InitVideoDriver(&reasons)) {
        std::fprintf(stderr, "%s: no display: %s\n", PlatformProgramName(), reasons.c_str());
        return false;
    }
    CatchLostDisplay();
    return true;
}
