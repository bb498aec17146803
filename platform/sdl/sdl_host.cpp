// sdl_host.cpp -- the real host on SDL2: a full-screen window showing 8-bit frames through their
// palette, the keyboard, message boxes, the cursor, the clock and an audio output.
//
// SEAGAME_WINDOWED=1 in the environment gives a plain 640 by 480 window instead of full screen,
// which is handier for debugging and for tests under a bare X server.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core.h"
#include "platform/host.h"
#include "platform/win32.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_keys.h"

namespace {

struct SdlHost {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;  // the size of texture, and the renderer's logical size
    int textureHeight = 0;
    bool focus = false;
    SDL_AudioDeviceID audio = 0;  // 0 while no device is open
    int audioRate = 0;
};

SdlHost g_sdl;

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
    // Vsync paces the frames as a waiting flip does; drivers that refuse it still get a picture.
    const Uint32 attempts[] = {SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC, SDL_RENDERER_ACCELERATED,
                               SDL_RENDERER_SOFTWARE};
    for (Uint32 flags : attempts) {
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
        if (renderer) return renderer;
    }
    return nullptr;
}

// Makes the streaming texture and the logical size match a frame of width by height.
bool PrepareTexture(int width, int height) {
    if (g_sdl.texture && g_sdl.textureWidth == width && g_sdl.textureHeight == height) return true;
    if (g_sdl.texture) SDL_DestroyTexture(g_sdl.texture);
    g_sdl.textureWidth = g_sdl.textureHeight = 0;
    // Read when the texture is made: big square pixels, not a blur.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    g_sdl.texture = SDL_CreateTexture(g_sdl.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      width, height);
    if (!g_sdl.texture) return false;
    SDL_SetTextureScaleMode(g_sdl.texture, SDL_ScaleModeNearest);
    g_sdl.textureWidth = width;
    g_sdl.textureHeight = height;
    // Letterboxed to the output. Whole multiples keep every pixel the same size, but below twice the
    // frame size a whole multiple would leave the picture at its original small size.
    SDL_RenderSetLogicalSize(g_sdl.renderer, width, height);
    int outWidth = 0, outHeight = 0;
    SDL_GetRendererOutputSize(g_sdl.renderer, &outWidth, &outHeight);
    bool roomForTwice = outWidth >= 2 * width && outHeight >= 2 * height;
    SDL_RenderSetIntegerScale(g_sdl.renderer, roomForTwice ? SDL_TRUE : SDL_FALSE);
    return true;
}

void HandleKey(const SDL_KeyboardEvent& key) {
    UINT virtualKey = VirtualKeyFromScancode(key.keysym.scancode);
    if (virtualKey == 0) return;
    bool altHeld = (key.keysym.mod & KMOD_ALT) != 0;
    bool down = key.type == SDL_KEYDOWN;
    PlatformPostKey((int)virtualKey, down, altHeld, down && key.repeat != 0);
}

void HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key);
            break;
        // A signal (SIGINT, SIGTERM) arrives as SDL_QUIT: the same close request as the close button.
        case SDL_QUIT:
            PlatformPostClose();
            break;
        case SDL_WINDOWEVENT:
            if (!g_sdl.window || event.window.windowID != SDL_GetWindowID(g_sdl.window)) break;
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) PlatformPostClose();
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) g_sdl.focus = true;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) g_sdl.focus = false;
            break;
        default:
            break;
    }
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

void SDLCALL AudioCallback(void*, Uint8* stream, int len) {
    int frames = len / (int)(2 * sizeof(int16_t));
    PlatformMixAudio(reinterpret_cast<int16_t*>(stream), frames);
    // SDL hands over uninitialised memory: a tail too short for a whole frame is silenced.
    int used = frames * (int)(2 * sizeof(int16_t));
    if (used < len) std::memset(stream + used, 0, (size_t)(len - used));
}

}  // namespace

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
    SDL_Rect place = {(int)SDL_WINDOWPOS_CENTERED, (int)SDL_WINDOWPOS_CENTERED, width, height};
    Uint32 flags = 0;
    if (!Windowed()) {
        // Where no window manager grants full screen (a bare X server), SDL silently keeps the window
        // at its windowed place and size; making that the whole desktop, borderless, looks the same.
        flags = SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
        if (SDL_GetDisplayBounds(0, &place) != 0) place = {0, 0, width, height};
    }
    g_sdl.window = SDL_CreateWindow("Sea Scroll", place.x, place.y, place.w, place.h, flags);
    if (g_sdl.window) g_sdl.renderer = CreateRenderer(g_sdl.window);
    if (!g_sdl.renderer || !PrepareTexture(width, height)) {
        std::fprintf(stderr, "Sea Scroll: cannot open the window: %s\n", SDL_GetError());
        HostCloseWindow();
        return false;
    }
    g_sdl.focus = (SDL_GetWindowFlags(g_sdl.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    // Show black at once rather than whatever the window held before the first frame.
    SDL_SetRenderDrawColor(g_sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_sdl.renderer);
    SDL_RenderPresent(g_sdl.renderer);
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
    g_sdl.focus = false;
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
    while (SDL_PollEvent(&event)) HandleEvent(event);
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

void HostBeforeIdle() {}

void HostPresent(const uint8_t* pixels, int pitch, int width, int height, const HostPalette& palette) {
    if (!g_sdl.renderer || width <= 0 || height <= 0 || !PrepareTexture(width, height)) return;
    void* locked = nullptr;
    int lockedPitch = 0;
    // The lock hands out write-only memory: the whole frame is written straight into it.
    if (SDL_LockTexture(g_sdl.texture, nullptr, &locked, &lockedPitch) != 0) return;
    ExpandFrame(pixels, pitch, width, height, palette.argb, static_cast<uint32_t*>(locked), lockedPitch);
    SDL_UnlockTexture(g_sdl.texture);
    SDL_SetRenderDrawColor(g_sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(g_sdl.renderer);
    SDL_RenderCopy(g_sdl.renderer, g_sdl.texture, nullptr, nullptr);
    SDL_RenderPresent(g_sdl.renderer);
}

int HostMessageBox(const char* text, const char* title, unsigned type) {
    // SDL's box blocks until it is dismissed; keys pressed meanwhile wait in SDL's queue.
    if (SDL_ShowSimpleMessageBox(MessageBoxFlags(type), title, text, g_sdl.window) != 0) {
        std::fprintf(stderr, "%s: %s\n", title, text);
        std::fflush(stderr);
    }
    return IDOK;
}

uint32_t HostMilliseconds() {
    return (uint32_t)SDL_GetTicks64();
}

bool HostOpenAudio(int* rate) {
    if (g_sdl.audio) {
        *rate = g_sdl.audioRate;
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "Sea Scroll: no audio: %s\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want = {}, have = {};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = AudioCallback;
    // Format and channels are fixed (SDL converts if it must); the rate is whatever the device likes.
    g_sdl.audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (g_sdl.audio == 0) {
        std::fprintf(stderr, "Sea Scroll: no audio device: %s\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    g_sdl.audioRate = have.freq;
    *rate = have.freq;
    SDL_PauseAudioDevice(g_sdl.audio, 0);
    return true;
}

void HostCloseAudio() {
    if (!g_sdl.audio) return;
    SDL_CloseAudioDevice(g_sdl.audio);
    g_sdl.audio = 0;
    g_sdl.audioRate = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void HostLockAudio() {
    if (g_sdl.audio) SDL_LockAudioDevice(g_sdl.audio);
}

void HostUnlockAudio() {
    if (g_sdl.audio) SDL_UnlockAudioDevice(g_sdl.audio);
}

SDL_Window* SdlHostWindow() {
    return g_sdl.window;
}
