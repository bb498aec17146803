// sdl_internal.h -- the SDL host's state and the calls its files make of each other. Private to
// platform/hosts/sdl/: the rest of the program sees the host through host.h and sdl_host.h.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/hosts/sdl/fit.h"
#include "platform/hosts/pacing.h"

struct SdlHost {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;  // the size of texture: the frame's
    int textureHeight = 0;
    FitRect fit;                     // where the frame goes in the window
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

// The one SDL host of the process.
extern SdlHost g_sdl;

// sdl_video.cpp: starts SDL's video if main() has not (tests use the host without main()).
bool EnsureVideo();

// sdl_present.cpp: the renderer for a new window, the letterboxed fit of the frame in the window's
// size, the texture for a frame of width by height, and showing the last frame again.
SDL_Renderer* CreateRenderer(SDL_Window* window);
void FitPicture();
bool PrepareTexture(int width, int height);
void ShowAgain();

// sdl_window.cpp: Alt+Enter's switch between full screen and a window.
void ToggleFullscreen();

// sdl_gamepad.cpp: game controllers as keys. Start opens SDL's controller subsystem (which then
// reports the controllers already plugged in as added), stop closes them. HandleGamepadEvent
// returns whether a key message went into the program's queue; WatchPresents notes when frames
// were last shown, which tells Start whether the scene runs.
void StartGamepads();
void StopGamepads();
bool HandleGamepadEvent(const SDL_Event& event);
void WatchPresents();

// sdl_events.cpp: whether a close request has come, counting one still waiting in SDL's queue.
bool CloseRequested();

// sdl_audio.cpp: an audio device SDL reports as removed; the game's own goes silent.
void AudioDeviceRemoved(uint32_t which);

// sdl_clock.cpp: the clock the frames are paced by, sleeping until a time on it, and the pacer
// set from SEAGAME_REFRESH.
uint64_t NowMicroseconds();
void SleepUntil(uint64_t when);
FramePacer& Pacer();
