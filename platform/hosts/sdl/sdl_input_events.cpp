// sdl_input_events.cpp -- SDL's events turned into the program's messages: keys as virtual-key codes
// (Alt+Enter and the sound's keys kept for the host), the mouse and typed text
// (sdl_input_mouse.cpp), game controllers' buttons and sticks (sdl_gamepad.cpp), close requests,
// window changes; and the idle pass's rest until input or the next frame time.
#include <SDL.h>

#include <cstdint>

#include "platform/hosts/services.h"
#include "platform/hosts/host.h"
#include "platform/hosts/sdl/sdl_internal.h"
#include "platform/hosts/sdl/sdl_input_keys.h"

namespace {

bool IsReturn(SDL_Scancode scancode) {
    return scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
}

// Returns whether a message went into the program's queue.
bool HandleKey(const SDL_KeyboardEvent& key) {
    if (HandlePictureKey(key)) return false;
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
    if (HandleSoundKey(key)) return false;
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
                // A size the host did not ask for is the player's (or the window manager's) own.
                bool theirs = event.data1 != g_sdl.windowedWidth || event.data2 != g_sdl.windowedHeight;
                g_sdl.windowedWidth = event.data1;
                g_sdl.windowedHeight = event.data2;
                if (theirs) g_sdl.resizedByPlayer = true;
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
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_TEXTINPUT:
            return HandleMouseEvent(event);
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            return HandleGamepadEvent(event);
        case SDL_SYSWMEVENT:
            return HandleComposedText(event);
        case SDL_AUDIODEVICEREMOVED:
            if (!event.adevice.iscapture) AudioDeviceRemoved(event.adevice.which);
            return false;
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

}  // namespace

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

void HostPollEvents() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    if (g_sdl.presents > 0) FinishStarting();
    WatchPresents();
    LookForGamepads();
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (HandleEvent(event)) g_sdl.runNextPassAtOnce = true;
}

void HostWaitEvents() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Delay(10);
        return;
    }
    // A program that waits for input hears the controllers, whether or not it has shown a frame.
    FinishStarting();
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
