// sdl_input_mouse.cpp -- SDL's mouse and text events into the program's: positions in the frame's
// pixels whatever the window's scale or letterbox, the buttons as the platform's, typed text while
// the program takes it.
#include <SDL.h>

#include "platform/hosts/host.h"
#include "platform/hosts/sdl/sdl_input_mouse.h"
#include "platform/hosts/sdl/sdl_internal.h"
#include "platform/hosts/services.h"

namespace {

unsigned s_buttons = 0;  // the buttons pressed on the picture and not yet released (kMouseHeld*)

MousePlace Place() {
    MousePlace place;
    SDL_GetWindowSize(g_sdl.window, &place.windowWidth, &place.windowHeight);
    if (g_sdl.renderer &&
        SDL_GetRendererOutputSize(g_sdl.renderer, &place.outputWidth, &place.outputHeight) == 0) {
        place.frameWidth = g_sdl.textureWidth;
        place.frameHeight = g_sdl.textureHeight;
    } else {
        place.outputWidth = g_sdl.surface.surface ? g_sdl.surface.surface->w : place.windowWidth;
        place.outputHeight = g_sdl.surface.surface ? g_sdl.surface.surface->h : place.windowHeight;
        place.frameWidth = g_sdl.surface.frameWidth;
        place.frameHeight = g_sdl.surface.frameHeight;
    }
    // Before the first frame the picture is the window's own size, as the program opened it.
    if (place.frameWidth <= 0 || place.frameHeight <= 0) {
        place.frameWidth = g_sdl.openedWidth;
        place.frameHeight = g_sdl.openedHeight;
    }
    place.mode = ScaleMode();
    return place;
}

unsigned KeysHeld() {
    SDL_Keymod mod = SDL_GetModState();
    return ((mod & KMOD_SHIFT) ? unsigned(kMouseHeldShift) : 0u) |
           ((mod & KMOD_CTRL) ? unsigned(kMouseHeldControl) : 0u);
}

unsigned ButtonBit(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return kMouseHeldLeft;
        case SDL_BUTTON_RIGHT:
            return kMouseHeldRight;
        case SDL_BUTTON_MIDDLE:
            return kMouseHeldMiddle;
        default:
            return 0;
    }
}

int ButtonAction(unsigned bit, bool down) {
    if (bit == kMouseHeldLeft) return down ? kMouseLeftDown : kMouseLeftUp;
    if (bit == kMouseHeldRight) return down ? kMouseRightDown : kMouseRightUp;
    return down ? kMouseMiddleDown : kMouseMiddleUp;
}

// A move goes into the queue without ending the idle pass's rest: the next frame reads it, so a
// pointer moved over a resting title costs nothing. Over the letterbox the picture hears nothing, unless a
// button pressed on it is still held: then the drag goes on at the picture's edge, and its release
// comes wherever it is.
void Motion(const SDL_MouseMotionEvent& motion) {
    int x, y;
    bool onPicture = FramePointAt(Place(), motion.x, motion.y, &x, &y);
    if (onPicture || s_buttons != 0) PlatformPostMouse(kMouseMove, x, y, s_buttons | KeysHeld(), 0);
}

bool Button(const SDL_MouseButtonEvent& button) {
    unsigned bit = ButtonBit(button.button);
    if (bit == 0) return false;
    bool down = button.type == SDL_MOUSEBUTTONDOWN;
    int x, y;
    bool onPicture = FramePointAt(Place(), button.x, button.y, &x, &y);
    if (down && !onPicture) return false;
    if (!down && !(s_buttons & bit)) return false;
    s_buttons = down ? s_buttons | bit : s_buttons & ~bit;
    // Pressing a button over the window takes the pointer's events until every button is up, as
    // the platform's capture does.
    SDL_CaptureMouse(s_buttons ? SDL_TRUE : SDL_FALSE);
    PlatformPostMouse(ButtonAction(bit, down), x, y, s_buttons | KeysHeld(), 0);
    return true;
}

bool Wheel(const SDL_MouseWheelEvent& wheel) {
    int turn = wheel.y * 120;  // a notch, as the platform counts it
    if (wheel.direction == SDL_MOUSEWHEEL_FLIPPED) turn = -turn;
    if (turn == 0) return false;
    int windowX, windowY, x, y;
    SDL_GetMouseState(&windowX, &windowY);
    if (!FramePointAt(Place(), windowX, windowY, &x, &y)) return false;
    PlatformPostMouse(kMouseWheel, x, y, s_buttons | KeysHeld(), turn);
    return true;
}

}  // namespace

bool HandleMouseEvent(const SDL_Event& event) {
    if (!g_sdl.window) return false;
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (event.motion.windowID == SDL_GetWindowID(g_sdl.window)) Motion(event.motion);
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.windowID == SDL_GetWindowID(g_sdl.window) && Button(event.button);
        case SDL_MOUSEWHEEL:
            return event.wheel.windowID == SDL_GetWindowID(g_sdl.window) && Wheel(event.wheel);
        case SDL_TEXTINPUT:
            if (!g_sdl.takesText) return false;
            PlatformPostText(event.text.text);
            return true;
        default:
            return false;
    }
}

void ForgetMouse() {
    if (s_buttons) SDL_CaptureMouse(SDL_FALSE);
    s_buttons = 0;
}

void HostTakeText(bool take) {
    g_sdl.takesText = take;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (take) {
        SDL_StartTextInput();
        StartComposing();
    } else {
        SDL_StopTextInput();
        StopComposing();
    }
}
