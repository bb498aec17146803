// sdl_host.cpp -- the real host on SDL2: a window showing 8-bit frames through their palette at a
// steady rate, the keyboard, message boxes, the cursor and the clock. Audio is in sdl_audio.cpp.
//
// SEAGAME_WINDOWED=1 starts in a window instead of full screen; Alt+Enter switches at any time.
// SEAGAME_REFRESH=N shows N frames a second (default 60, the rate of the display the program was
// made for; 0 shows frames as fast as they come).
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/hosts/core.h"
#include "platform/hosts/host.h"
#include "platform/win32.h"
#include "platform/hosts/sdl/pacing.h"
#include "platform/hosts/sdl/sdl_host.h"
#include "platform/hosts/sdl/sdl_keys.h"

namespace {

struct SdlHost {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;  // the size of texture, and the renderer's logical size
    int textureHeight = 0;
    bool textureHoldsFrame = false;  // texture holds the last frame presented, to show again
    bool focus = false;
    bool fullscreen = false;
    int windowedWidth = 0;  // the size to come back to when leaving full screen
    int windowedHeight = 0;
    bool swallowReturnUp = false;  // the Return of an Alt+Enter is the host's, up as well as down
    bool closeRequested = false;   // the close button or a signal asked the program to end
    FramePacer pacer;
    bool pacerReady = false;
    uint64_t presents = 0;            // frames shown so far
    uint64_t presentsAtLastIdle = 0;  // presents when the idle hook last ran
    bool runNextPassAtOnce = false;   // input arrived while waiting: the next pass must not wait
};

SdlHost g_sdl;

uint64_t NowMicroseconds() {
    using namespace std::chrono;
    return (uint64_t)duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void SleepUntil(uint64_t when) {
    uint64_t now = NowMicroseconds();
    if (when > now) std::this_thread::sleep_for(std::chrono::microseconds(when - now));
}

FramePacer& Pacer() {
    if (!g_sdl.pacerReady) {
        bool ok = true;
        const char* text = std::getenv("SEAGAME_REFRESH");
        g_sdl.pacer.rate = PacerRateFromText(text, &ok);
        if (!ok)
            std::fprintf(stderr, "Sea Scroll: SEAGAME_REFRESH=%s is not a rate from 0 to 1000; using 60\n",
                         text);
        g_sdl.pacerReady = true;
    }
    return g_sdl.pacer;
}

// The host may be used before main() has started SDL's video (tests do), so it starts it itself.
bool EnsureVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

bool Windowed() {
    const char* value = std::getenv("SEAGAME_WINDOWED");
    return value && std::strcmp(value, "1") == 0;
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
    // Vsync keeps frames from tearing; drivers that refuse it still get a picture, paced by the host.
    const Uint32 attempts[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_ACCELERATED,
                               SDL_RENDERER_SOFTWARE};
    for (Uint32 flags : attempts) {
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
        if (renderer) return renderer;
    }
    return nullptr;
}

// Letterboxes the frame in the window's present size. Whole multiples keep every pixel the same
// size, but below twice the frame size a whole multiple would leave the picture at its small size.
void FitPicture() {
    if (!g_sdl.renderer || !g_sdl.textureWidth) return;
    SDL_RenderSetLogicalSize(g_sdl.renderer, g_sdl.textureWidth, g_sdl.textureHeight);
    int outWidth = 0, outHeight = 0;
    SDL_GetRendererOutputSize(g_sdl.renderer, &outWidth, &outHeight);
    bool roomForTwice = outWidth >= 2 * g_sdl.textureWidth && outHeight >= 2 * g_sdl.textureHeight;
    SDL_RenderSetIntegerScale(g_sdl.renderer, roomForTwice ? SDL_TRUE : SDL_FALSE);
}

// Makes the streaming texture and the logical size match a frame of width by height.
bool PrepareTexture(int width, int height) {
    if (g_sdl.texture && g_sdl.textureWidth == width && g_sdl.textureHeight == height) return true;
    if (g_sdl.texture) SDL_DestroyTexture(g_sdl.texture);
    g_sdl.textureWidth = g_sdl.textureHeight = 0;
    g_sdl.textureHoldsFrame = false;
    // Read when the texture is made: big square pixels, not a blur.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    g_sdl.texture = SDL_CreateTexture(g_sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      width, height);
    if (!g_sdl.texture) return false;
    SDL_SetTextureScaleMode(g_sdl.texture, SDL_ScaleModeNearest);
    g_sdl.textureWidth = width;
    g_sdl.textureHeight = height;
    FitPicture();
    return true;
}

// Shows the last frame again (or black before the first), for a window uncovered or resized.
void ShowAgain() {
    if (!g_sdl.renderer) return;
    SDL_SetRenderDrawColor(g_sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_sdl.renderer);
    if (g_sdl.texture && g_sdl.textureHoldsFrame)
        SDL_RenderCopy(g_sdl.renderer, g_sdl.texture, nullptr, nullptr);
    SDL_RenderPresent(g_sdl.renderer);
}

// Full screen covers the desktop without a border. Where no window manager grants full screen (a
// bare X server), SDL silently keeps the window where it was; covering the desktop by hand looks
// the same there and does no harm elsewhere.
void EnterFullscreen() {
    SDL_Window* window = g_sdl.window;
    SDL_Rect desktop;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &desktop) == 0) {
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, desktop.x, desktop.y);
        SDL_SetWindowSize(window, desktop.w, desktop.h);
    }
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    g_sdl.fullscreen = true;
}

void LeaveFullscreen() {
    SDL_Window* window = g_sdl.window;
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, g_sdl.windowedWidth, g_sdl.windowedHeight);
    SDL_SetWindowPosition(window, (int)SDL_WINDOWPOS_CENTERED, (int)SDL_WINDOWPOS_CENTERED);
    g_sdl.fullscreen = false;
}

void ToggleFullscreen() {
    if (!g_sdl.window) return;
    if (g_sdl.fullscreen)
        LeaveFullscreen();
    else
        EnterFullscreen();
    FitPicture();
    ShowAgain();
}

bool IsReturn(SDL_Scancode scancode) {
    return scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
}

// Returns whether a message went into the program's queue.
bool HandleKey(const SDL_KeyboardEvent& key) {
    bool altHeld = (key.keysym.mod & KMOD_ALT) != 0;
    bool down = key.type == SDL_KEYDOWN;
    // Alt+Enter is the host's own: it switches full screen and the program never sees the Return.
    if (IsReturn(key.keysym.scancode)) {
        if (down && altHeld) {
            if (!key.repeat) ToggleFullscreen();
            g_sdl.swallowReturnUp = true;
            return false;
        }
        if (!down && g_sdl.swallowReturnUp) {
            g_sdl.swallowReturnUp = false;
            return false;
        }
    }
    UINT virtualKey = VirtualKeyFromScancode(key.keysym.scancode);
    if (virtualKey == 0) return false;
    PlatformPostKey((int)virtualKey, down, altHeld, down && key.repeat != 0);
    return true;
}

void RequestClose() {
    g_sdl.closeRequested = true;
    PlatformPostClose();
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            g_sdl.focus = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            g_sdl.focus = false;
            break;
        // Mapped again after being minimised: without a window manager nobody else gives the window
        // the keyboard back.
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            if (!g_sdl.focus) SDL_SetWindowInputFocus(g_sdl.window);
            ShowAgain();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (!g_sdl.fullscreen) {
                g_sdl.windowedWidth = event.data1;
                g_sdl.windowedHeight = event.data2;
            }
            FitPicture();
            ShowAgain();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            ShowAgain();
            break;
        default:
            break;
    }
}

// Returns whether a message went into the program's queue.
bool HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return HandleKey(event.key);
        // A signal (SIGINT, SIGTERM) arrives as SDL_QUIT: the same close request as the close button.
        case SDL_QUIT:
            RequestClose();
            return true;
        case SDL_WINDOWEVENT:
            if (!g_sdl.window || event.window.windowID != SDL_GetWindowID(g_sdl.window)) return false;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                RequestClose();
                return true;
            }
            HandleWindowEvent(event.window);
            return false;
        default:
            return false;
    }
}

// Whether a close request has come, counting one still waiting in SDL's queue.
bool CloseRequested() {
    if (g_sdl.closeRequested || !SDL_WasInit(SDL_INIT_EVENTS)) return g_sdl.closeRequested;
    SDL_PumpEvents();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0) return true;
    SDL_Event events[32];
    int n = SDL_PeepEvents(events, 32, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    for (int i = 0; i < n; i++)
        if (events[i].window.event == SDL_WINDOWEVENT_CLOSE) return true;
    return false;
}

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

// Xlib's own handler for a lost display prints two lines and exits; one line says it as well.
int LostDisplay(void*) {
    static const char line[] = "Sea Scroll: lost the connection to the display\n";
    ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
    (void)written;
    std::exit(1);
}

// SDL loads Xlib itself, so its handler is set through the library SDL already has open.
void CatchLostDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(xlib, "XSetIOErrorHandler"))) set(LostDisplay);
    dlclose(xlib);
}

}  // namespace

bool SdlHostStartVideo() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) {
        if (!EnsureVideo()) {
            std::fprintf(stderr, "no display: SDL_VIDEODRIVER=%s: %s\n", asked, SDL_GetError());
            return false;
        }
        CatchLostDisplay();
        return true;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // SDL would fall back on drivers that show nothing (offscreen, dummy): those are only for whoever
    // asks for them by name. Display servers that nothing points at are not tried either, which also
    // keeps their client libraries from printing complaints of their own.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string reasons;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); i++) {
        const char* driver = SDL_GetVideoDriver(i);
        if (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy") ||
            !std::strcmp(driver, "evdev"))
            continue;
        if (!std::strcmp(driver, "x11") && !(x11 && *x11)) continue;
        if (!std::strcmp(driver, "wayland") && !(wayland && *wayland)) continue;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0) {
            CatchLostDisplay();
            return true;
        }
        reasons += std::string(reasons.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    std::fprintf(stderr,
                 "no display: no X server or Wayland compositor could be reached (DISPLAY is %s%s%s%s%s)\n",
                 x11 ? "\"" : "", x11 ? x11 : "not set", x11 ? "\"" : "", reasons.empty() ? "" : "; ",
                 reasons.c_str());
    return false;
}

bool HostOpenWindow(int width, int height) {
    if (g_sdl.window) return true;
    if (!EnsureVideo()) {
        std::fprintf(stderr, "Sea Scroll: no video: %s\n", SDL_GetError());
        return false;
    }
    // A full-screen window that minimises when a message box takes the focus would hide the game.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Only the close button and signals count as close requests, each once.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    g_sdl.windowedWidth = width;
    g_sdl.windowedHeight = height;
    SDL_Rect place = {(int)SDL_WINDOWPOS_CENTERED, (int)SDL_WINDOWPOS_CENTERED, width, height};
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    g_sdl.fullscreen = !Windowed();
    if (g_sdl.fullscreen) {
        // Covering the desktop by hand as well, for X servers without a window manager.
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        if (SDL_GetDisplayBounds(0, &place) != 0) place = {0, 0, width, height};
    }
    g_sdl.window = SDL_CreateWindow("Sea Scroll", place.x, place.y, place.w, place.h, flags);
    if (g_sdl.window) g_sdl.renderer = CreateRenderer(g_sdl.window);
    if (!g_sdl.renderer || !PrepareTexture(width, height)) {
        std::fprintf(stderr, "Sea Scroll: cannot open the window: %s\n", SDL_GetError());
        HostCloseWindow();
        return false;
    }
    FitPicture();
    g_sdl.focus = (SDL_GetWindowFlags(g_sdl.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    // Show black at once rather than whatever the window held before the first frame.
    ShowAgain();
    return true;
}

void HostCloseWindow() {
    if (g_sdl.texture) SDL_DestroyTexture(g_sdl.texture);
    if (g_sdl.renderer) SDL_DestroyRenderer(g_sdl.renderer);
    if (g_sdl.window) SDL_DestroyWindow(g_sdl.window);
    g_sdl.texture = nullptr;
    g_sdl.renderer = nullptr;
    g_sdl.window = nullptr;
    g_sdl.textureWidth = g_sdl.textureHeight = 0;
    g_sdl.textureHoldsFrame = false;
    g_sdl.focus = false;
    g_sdl.fullscreen = false;
    g_sdl.swallowReturnUp = false;
}

void HostScreenSize(int* width, int* height) {
    SDL_DisplayMode mode;
    if (EnsureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        *width = mode.w;
        *height = mode.h;
    } else {
        *width = 640;
        *height = 480;
    }
}

bool HostHasFocus() {
    return g_sdl.window && g_sdl.focus;
}

void HostSetCursorVisible(bool visible) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void HostPollEvents() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (HandleEvent(event)) g_sdl.runNextPassAtOnce = true;
}

void HostWaitEvents() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Delay(10);
        return;
    }
    // A short timeout keeps a blocked GetMessageA looking at the queue, whatever else happens.
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, 10)) HandleEvent(event);
    HostPollEvents();
}

// An idle pass that showed nothing (the title, a pause, the closing passes) would spin: wait for
// input or for the next frame time, whichever comes first. Input ends the wait at once, and the
// pass after it runs without waiting, so a key takes effect at the next pass.
void HostBeforeIdle() {
    bool presented = g_sdl.presents != g_sdl.presentsAtLastIdle;
    g_sdl.presentsAtLastIdle = g_sdl.presents;
    if (presented || g_sdl.runNextPassAtOnce || !SDL_WasInit(SDL_INIT_EVENTS)) {
        g_sdl.runNextPassAtOnce = false;
        return;
    }
    FramePacer& pacer = Pacer();
    uint64_t now = NowMicroseconds();
    // Unpaced frames are for measuring the scene; a scene that shows nothing still rests.
    uint64_t until = pacer.rate ? PacerNextTick(pacer, now) : now + 1000000 / 60;
    while (now < until) {
        SDL_Event event;
        int timeout = (int)((until - now + 999) / 1000);
        if (SDL_WaitEventTimeout(&event, timeout) && HandleEvent(event)) {
            g_sdl.runNextPassAtOnce = true;
            return;
        }
        now = NowMicroseconds();
    }
}

void HostPresent(const uint8_t* pixels, int pitch, int width, int height, const HostPalette& palette) {
    if (!g_sdl.renderer || width <= 0 || height <= 0 || !PrepareTexture(width, height)) return;
    void* locked = nullptr;
    int lockedPitch = 0;
    // The lock hands out write-only memory: the whole frame is written straight into it.
    if (SDL_LockTexture(g_sdl.texture, nullptr, &locked, &lockedPitch) != 0) return;
    ExpandFrame(pixels, pitch, width, height, palette.argb, static_cast<uint32_t*>(locked), lockedPitch);
    SDL_UnlockTexture(g_sdl.texture);
    g_sdl.textureHoldsFrame = true;
    SDL_SetRenderDrawColor(g_sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_sdl.renderer);
    SDL_RenderCopy(g_sdl.renderer, g_sdl.texture, nullptr, nullptr);
    // The flip waits for its frame time, as a flip waits for the vertical blank of a 60 Hz display.
    SleepUntil(PacerSchedule(Pacer(), NowMicroseconds()));
    SDL_RenderPresent(g_sdl.renderer);
    g_sdl.presents++;
    SleepUntil(PacerNextStart(Pacer()));
}

// Every box also goes to standard error, so that a terminal user sees why the game stopped. After
// a close request no box is shown: the program is on its way out.
int HostMessageBox(const char* text, const char* title, unsigned type) {
    std::fprintf(stderr, "%s: %s\n", title, text);
    std::fflush(stderr);
    if (CloseRequested()) return IDOK;
    // SDL's box blocks until it is dismissed; keys pressed meanwhile wait in SDL's queue.
    if (SDL_ShowSimpleMessageBox(MessageBoxFlags(type), title, text, g_sdl.window) != 0) {
        std::fprintf(stderr, "Sea Scroll: the box could not be shown: %s\n", SDL_GetError());
        std::fflush(stderr);
    }
    return IDOK;
}

uint32_t HostMilliseconds() {
    return (uint32_t)SDL_GetTicks64();
}

SDL_Window* SdlHostWindow() {
    return g_sdl.window;
}
