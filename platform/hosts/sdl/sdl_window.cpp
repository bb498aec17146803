// sdl_window.cpp -- the SDL host's one window: opened full screen or in a window, switched by
// Alt+Enter, closed; the desktop's size, the focus and the cursor.
//
// SEAGAME_WINDOWED=N starts in a window N times the frame's size instead of full screen; Alt+Enter
// switches at any time. The window is never smaller than the frame.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/hosts/host.h"
#include "platform/support/program.h"
#include "platform/hosts/sdl/sdl_host.h"
#include "platform/hosts/sdl/sdl_internal.h"
#include "platform/hosts/sdl/sdl_present_fit.h"
#include "platform/hosts/sdl/sdl_window_size.h"

SdlHost g_sdl;

namespace {

// Room for a window manager's frame around the picture, until the frame is known: a title bar
// and thin borders.
constexpr int kFrameAllowanceWidth = 16;
constexpr int kFrameAllowanceHeight = 48;

int s_frameWidth = 0;  // the frame's size: the smallest the window may be
int s_frameHeight = 0;

// The first window made from full screen: the largest whole multiple of the frame that fits the
// desktop's work area with its frame around it.
void ChooseWindowedSize(SDL_Window* window) {
    int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &area) != 0) area = {0, 0, 0, 0};
    int top = 0, left = 0, bottom = 0, right = 0;
    int borderWidth = kFrameAllowanceWidth, borderHeight = kFrameAllowanceHeight;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 && top > 0) {
        borderWidth = left + right;
        borderHeight = top + bottom;
    }
    int scale = LargestWholeScale(area.w, area.h, s_frameWidth, s_frameHeight, borderWidth, borderHeight);
    g_sdl.windowedWidth = scale * s_frameWidth;
    g_sdl.windowedHeight = scale * s_frameHeight;
}

// Full screen covers the desktop without a border. Where no window manager grants full screen (a
// bare X server), SDL keeps the window where it was after waiting a tenth of a second for an
// answer that never comes: covering the desktop by hand looks the same there, at once.
void EnterFullscreen() {
    SDL_Window* window = g_sdl.window;
    SDL_Rect desktop;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &desktop) == 0) {
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, desktop.x, desktop.y);
        SDL_SetWindowSize(window, desktop.w, desktop.h);
    }
    if (WindowManaged(window)) SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    g_sdl.fullscreen = true;
}

void LeaveFullscreen() {
    SDL_Window* window = g_sdl.window;
    SDL_SetWindowFullscreen(window, 0);
    SDL_SetWindowBordered(window, SDL_TRUE);
    if (g_sdl.windowedWidth <= 0 || g_sdl.windowedHeight <= 0) ChooseWindowedSize(window);
    SDL_SetWindowSize(window, g_sdl.windowedWidth, g_sdl.windowedHeight);
    // Leaving full screen rewrites the window's size hints without their minimum: set it again.
    SDL_SetWindowMinimumSize(window, s_frameWidth, s_frameHeight);
    SDL_SetWindowPosition(window, (int)SDL_WINDOWPOS_CENTERED, (int)SDL_WINDOWPOS_CENTERED);
    g_sdl.fullscreen = false;
}

// The window as the player left it last time, unless SEAGAME_WINDOWED chose for this run.
void UseRememberedWindow(int width, int height) {
    const SdlSettings& settings = Settings();
    if (!settings.haveWindow) return;
    if (settings.windowWidth > 0 && settings.windowHeight > 0) {
        g_sdl.windowedWidth = settings.windowWidth < width ? width : settings.windowWidth;
        g_sdl.windowedHeight = settings.windowHeight < height ? height : settings.windowHeight;
    }
    g_sdl.fullscreen = settings.fullscreen || g_sdl.windowedWidth <= 0 || g_sdl.windowedHeight <= 0;
}

// The windowed scale SEAGAME_WINDOWED asks for, 0 for full screen, with one line when it is not
// understood.
int ChosenScale() {
    const char* windowed = std::getenv("SEAGAME_WINDOWED");
    bool understood = true;
    int scale = WindowedScale(windowed, &understood);
    if (!understood)
        std::fprintf(stderr, "%s: SEAGAME_WINDOWED=%s is not a scale from 1 to %d; starting full screen\n",
                     PlatformProgramName(), windowed, kMostWindowedScale);
    return scale;
}

// Where the new window stands: centred at scale times the frame's size, or (scale 0) over the
// first display, borderless; notes the windowed size and whether it starts full screen.
SDL_Rect FirstPlace(int scale, int width, int height, Uint32* flags) {
    // Started full screen, the window's size is chosen when Alt+Enter first leaves it.
    g_sdl.windowedWidth = scale * width;
    g_sdl.windowedHeight = scale * height;
    g_sdl.fullscreen = scale == 0;
    if (!std::getenv("SEAGAME_WINDOWED")) UseRememberedWindow(width, height);
    SDL_Rect place = {(int)SDL_WINDOWPOS_CENTERED, (int)SDL_WINDOWPOS_CENTERED, g_sdl.windowedWidth,
                      g_sdl.windowedHeight};
    if (g_sdl.fullscreen) {
        // Covering the desktop by hand: the full-screen flag is set once the window is there, and
        // only where a window manager will answer it.
        *flags |= SDL_WINDOW_BORDERLESS;
        if (SDL_GetDisplayBounds(0, &place) != 0) place = {0, 0, width, height};
    }
    return place;
}

// The window made and its present path open: the picture fitted, the focus read, and black shown
// until the first frame, which comes at once.
void StartShowing() {
    FitPicture();
    g_sdl.focus = (SDL_GetWindowFlags(g_sdl.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    g_sdl.startFinished = false;
    if (g_sdl.takesText) StartComposing();
    // Show black at once rather than whatever the window held before the first frame. On X11 the
    // server paints it, where the surface path's own black would cost a whole frame's transfer,
    // twice more for the window's first events, before the title.
    g_sdl.blackByServer = g_sdl.path == PresentPath::Surface && PaintWindowBlack(g_sdl.window, true);
    if (!g_sdl.blackByServer) ShowAgain();
    // The first pass loads the scene and shows the title: it runs at once, not at a frame time.
    g_sdl.runNextPassAtOnce = true;
}

}  // namespace

// SDL's controller start (1.1 ms: the devices looked for, the mappings read) and the pointer's
// hiding (1 ms: Xcursor looks the blank pointer up in the cursor theme) wait for the first frame:
// neither shows on a black window, and the title comes that much sooner.
void FinishStarting() {
    if (!g_sdl.window || g_sdl.startFinished) return;
    g_sdl.startFinished = true;
    StartGamepads();
    if (g_sdl.cursorHeld) SDL_ShowCursor(g_sdl.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
    g_sdl.cursorHeld = false;
}

// The player switched full screen or resized the window: remembered for the next run.
void KeepWindowSettings() {
    SdlSettings& settings = Settings();
    settings.haveWindow = true;
    settings.fullscreen = g_sdl.fullscreen;
    if (g_sdl.windowedWidth > 0 && g_sdl.windowedHeight > 0) {
        settings.windowWidth = g_sdl.windowedWidth;
        settings.windowHeight = g_sdl.windowedHeight;
    }
    SaveSettings();
}

void ToggleFullscreen() {
    if (!g_sdl.window) return;
    if (g_sdl.fullscreen)
        LeaveFullscreen();
    else
        EnterFullscreen();
    FitPicture();
    ShowAgain();
    KeepWindowSettings();
}

bool HostOpenWindow(int width, int height) {
    if (g_sdl.window) return true;
    if (!EnsureVideo()) {
        std::fprintf(stderr, "%s: no video: %s\n", PlatformProgramName(), SDL_GetError());
        return false;
    }
    // A full-screen window that minimises when a message box takes the focus would hide the game.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Only the close button and signals count as close requests, each once.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    s_frameWidth = width;
    s_frameHeight = height;
    g_sdl.openedWidth = width;
    g_sdl.openedHeight = height;
    int scale = ChosenScale();
    ReadScaleMode();
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    SDL_Rect place = FirstPlace(scale, width, height, &flags);
    // The GPU path's window is made for GL from the start: SDL would otherwise make it again for
    // the renderer, which costs a quarter of a second.
    PathChoice choice = ChoosePath();
    Uint32 gl = choice.path == PresentPath::Gpu ? SDL_WINDOW_OPENGL : 0;
    g_sdl.window = SDL_CreateWindow(PlatformProgramTitle(), place.x, place.y, place.w, place.h, flags | gl);
    if (!g_sdl.window && gl)
        g_sdl.window = SDL_CreateWindow(PlatformProgramTitle(), place.x, place.y, place.w, place.h, flags);
    if (g_sdl.window) SdlHostSetWindowIcon(g_sdl.window);
    if (!g_sdl.window || !OpenPresent(choice.path)) {
        std::fprintf(stderr, "%s: cannot open the window: %s\n", PlatformProgramName(), SDL_GetError());
        HostCloseWindow();
        return false;
    }
    SDL_SetWindowMinimumSize(g_sdl.window, width, height);
    if (g_sdl.fullscreen && WindowManaged(g_sdl.window))
        SDL_SetWindowFullscreen(g_sdl.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    StartShowing();
    return true;
}

void HostSetWindowTitle(const char* title) {
    if (g_sdl.window) SDL_SetWindowTitle(g_sdl.window, title);
}

void HostCloseWindow() {
    StopGamepads();
    ForgetMouse();
    // Kept once, not at every step of a drag.
    if (g_sdl.window && g_sdl.resizedByPlayer) KeepWindowSettings();
    g_sdl.resizedByPlayer = false;
    EndComposing();
    ClosePresent();
    if (g_sdl.window) SDL_DestroyWindow(g_sdl.window);
    g_sdl.window = nullptr;
    g_sdl.focus = false;
    g_sdl.fullscreen = false;
    g_sdl.swallowReturnUp = false;
    g_sdl.blackByServer = false;
    // A pointer asked for while the window started is the program's wish still.
    if (g_sdl.cursorHeld && SDL_WasInit(SDL_INIT_VIDEO))
        SDL_ShowCursor(g_sdl.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
    g_sdl.cursorHeld = false;
    g_sdl.startFinished = false;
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

bool HostWindowShown() {
    if (!g_sdl.window) return false;
    return (SDL_GetWindowFlags(g_sdl.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void HostSetCursorVisible(bool visible) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (g_sdl.window && !g_sdl.startFinished) {
        g_sdl.cursorHeld = true;
        g_sdl.cursorVisible = visible;
        return;
    }
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

SDL_Window* SdlHostWindow() {
    return g_sdl.window;
}
