// sdl_internal.h -- the SDL host's state and the calls its files make of each other. Private to
// platform/hosts/sdl/: the rest of the program sees the host through host.h and sdl_host.h.
#pragma once

#include <SDL.h>
#include <sys/types.h>

#include <cstdint>
#include <string>

#include <vector>

#include "platform/hosts/host.h"
#include "platform/hosts/sdl/sdl_present_fit.h"
#include "platform/hosts/sdl/sdl_present_letterbox.h"
#include "platform/hosts/sdl/sdl_present_scale.h"
#include "platform/support/pacing.h"
#include "platform/hosts/sdl/sdl_present_choice.h"

// The surface path's own record: the window's surface and what it holds.
struct SurfaceState {
    SDL_Surface* surface = nullptr;  // SDL's; made anew when the window's size changes
    ScalePlan plan;
    Letterbox held = Letterbox::Unknown;  // what the surface and the display hold of the bars
    uint32_t barColour = 0;
    bool ownTable = false;  // the surface is in neither ARGB nor XRGB order: table holds its words
    uint32_t table[256] = {};
    int frameWidth = 0;  // the size of the last frame shown
    int frameHeight = 0;
    bool failed = false;  // the surface could not be had: said once
};

struct SdlHost {
    SDL_Window* window = nullptr;
    PresentPath path = PresentPath::Surface;
    bool verbose = false;  // SEAGAME_VERBOSE=1: say which present path and why
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;  // the size of texture: the frame's
    int textureHeight = 0;
    FitRect fit;                       // where the frame goes in the renderer's output
    bool textureHoldsFrame = false;    // texture holds the last frame presented, to show again
    HostColour barColour = {0, 0, 0};  // palette entry 0 of the last frame: the letterbox's colour
    SurfaceState surface;
    bool focus = false;
    bool fullscreen = false;
    int windowedWidth = 0;  // the size to come back to when leaving full screen
    int windowedHeight = 0;
    bool swallowReturnUp = false;  // the Return of an Alt+Enter is the host's, up as well as down
    bool closeRequested = false;   // the close button or a signal asked the program to end
    FramePacer pacer;
    bool pacerReady = false;
    bool rateAsked = false;           // SEAGAME_REFRESH gave the pacer's rate
    uint64_t presents = 0;            // frames shown so far
    uint64_t presentsAtLastIdle = 0;  // presents when the idle hook last ran
    bool runNextPassAtOnce = false;   // input arrived while waiting: the next pass must not wait
    bool blackByServer = false;       // until the surface path's first frame, the X server paints black
    int openedWidth = 0;              // the size the program opened the window at: the picture's
    int openedHeight = 0;             // until the first frame
    bool takesText = false;           // the program asked for typed text
    bool resizedByPlayer = false;     // the window's size is to be kept when it closes
    bool startFinished = false;       // what waits for the window's first frame has been done
    bool cursorHeld = false;          // the pointer's visibility asked for before then: cursorVisible
    bool cursorVisible = true;
};

// The one SDL host of the process.
extern SdlHost g_sdl;

// sdl_video.cpp: starts SDL's video if main() has not (tests use the host without main()); starts
// it on SDL_VIDEODRIVER's driver, or else on the first display a person can see, with why not in
// *reasons.
bool EnsureVideo();
bool InitVideoDriver(std::string* reasons);

// sdl_present.cpp: the present path for a new window (SEAGAME_RENDER, the GL driver's answer),
// set up on the window once it is made, falling back from the GPU to the window's surface; the
// letterboxed fit in the window's present size, and showing the last frame again. Both paths show
// a frame at its frame time (PaceAndShow, below).
PathChoice ChoosePath();
bool OpenPresent(PresentPath path);
void ClosePresent();
void FitPicture();
void ShowAgain();
void UseSurfaceInstead(const char* what);

// sdl_present_gpu.cpp: the GPU path: SDL's renderer and a streaming texture of the frame.
bool OpenRenderer();
void CloseRenderer();
void FitRenderer();
bool RendererPresent(const uint8_t* pixels, int pitch, int width, int height, const HostPalette& palette);
void RendererShowAgain();

// sdl_present_surface.cpp: the surface path: the frame expanded and scaled into the window's own surface.
bool OpenSurface();
void CloseSurface();
void SurfacePresent(const uint8_t* pixels, int pitch, int width, int height, const HostPalette& palette);
void SurfaceShowAgain();

// sdl_present_xshm.cpp: the surface path's own put on X11, through MIT-SHM with two images and
// completion events. XshmReady opens it on the window's first asking (false where it cannot be
// had); XshmPresent expands the frame into an image of the picture's size and puts it at fit at
// the frame's time (the letterbox must be on the display already), or returns false having done
// nothing (the caller then shows the frame through SDL's update).
bool XshmReady(SDL_Window* window);
bool XshmPresent(const uint8_t* pixels, int pitch, const uint32_t* table, const FitRect& fit);
void XshmClose();

// sdl_window_x11.cpp: whether a window manager looks after the window (true off X11): without one, SDL
// waits a tenth of a second for an answer to full screen that never comes. PaintWindowBlack has the
// X server paint the window black itself (black) or leave exposures to the host (not black);
// false off X11.
bool WindowManaged(SDL_Window* window);
bool PaintWindowBlack(SDL_Window* window, bool black);

// sdl_window.cpp: what the window's start leaves until its first frame is on the screen (the game
// controllers, the pointer hidden), done once then, or as soon as the program waits for input or
// shows a box without having shown a frame.
void FinishStarting();

// sdl_window.cpp: Alt+Enter's switch between full screen and a window; the window's state kept in
// the settings once the player has changed it.
void ToggleFullscreen();
void KeepWindowSettings();
// sdl_capture.cpp: a key for pictures, taken by the host (true) before the program sees it.
bool HandlePictureKey(const SDL_KeyboardEvent& key);

// sdl_input_gamepad.cpp: game controllers as keys. Start opens SDL's controller subsystem (which then
// reports the controllers already plugged in as added), stop closes them. HandleGamepadEvent
// returns whether a key message went into the program's queue; WatchPresents notes when frames
// were last shown, which tells Start whether the scene runs.
void StartGamepads();
void StopGamepads();
// Called at every poll of the events: while no controller is open, looks a few times a second for
// one plugged in meanwhile (SDL's pump then leaves the controllers alone).
void LookForGamepads();
bool HandleGamepadEvent(const SDL_Event& event);
void WatchPresents();
// Whether a controller is plugged in; whether one holds Back now (the controllers are read first:
// for a box's watcher, while the program waits for the box).
bool GamepadPluggedIn();
bool GamepadBackHeld();

// sdl_box_answer.cpp: while a box is up, a controller's Back answers it as Return does. Start
// before showing the box; stop once it is gone, which says whether Back answered it (the box's
// call then reports a failure that is none).
void StartAnsweringBox();
bool StopAnsweringBox();
// sdl_box_width.cpp: the text to give SDL's box so that it is wide enough to show title whole
// under a window manager: text itself, with spaces after it on X11 where the title needs them.
std::string BoxTextForTitle(const char* text, const char* title);
// A handle (a pidfd) on pid when it is one of the program's own child processes, else -1 (also
// where the system has no such handles): what the answer signals the box's process through, so
// that the signal cannot reach another process that got the number after the box's had ended.
int OpenChildHandle(pid_t pid);

// sdl_input_mouse.cpp: the mouse's and typed text's events; whether a message went into the
// queue. ForgetMouse lets go of the buttons held when the window closes.
bool HandleMouseEvent(const SDL_Event& event);
void ForgetMouse();

// sdl_text_x11.cpp: typed text's input method on X11. Hold keeps SDL from opening one while its
// video starts (release puts the environment back); StartComposing opens the host's own for the
// window when the program asks for text, StopComposing lets the keys be when it no longer does,
// EndComposing closes it with the window. HandleComposedText takes a window-system event and
// returns whether it posted a Compose or dead-key sequence's text.
void HoldInputMethod();
void ReleaseInputMethod();
void StartComposing();
void StopComposing();
void EndComposing();
bool HandleComposedText(const SDL_Event& event);

// sdl_input_sound.cpp: the host's own keys for the sound (F6 quieter, F7 louder, F8 mute), kept
// from the program; whether the key was one of them.
bool HandleSoundKey(const SDL_KeyboardEvent& key);

// sdl_settings.cpp: what the player chose, kept between runs (the volume, the mute, the window's
// size and full screen): read when the window opens, written when they change.
struct SdlSettings {
    int volume = 100;
    bool muted = false;
    bool haveWindow = false;  // the rest were read from the file
    bool fullscreen = true;
    int windowWidth = 0;
    int windowHeight = 0;
};
SdlSettings& Settings();
void LoadSettings();
void SaveSettings();

// sdl_input_events.cpp: whether a close request has come, counting one still waiting in SDL's queue.
bool CloseRequested();

// sdl_audio.cpp: an audio device SDL reports as removed; the game's own goes silent.
void AudioDeviceRemoved(uint32_t which);

// sdl_clock.cpp: the clock the frames are paced by, sleeping until a time on it, and the pacer
// set from SEAGAME_REFRESH.
uint64_t NowMicroseconds();
void SleepUntil(uint64_t when);
FramePacer& Pacer();

// How a path's show meets the display: the GPU path's waits for the vertical blank, so its flip
// waits for the frame's time first, as a flip waits for the vertical blank of a 60 Hz display; the
// surface path's put waits for no display time (the X server copies the picture when it gets it),
// so a frame ready on time is shown at once, its deadline a fraction of a millisecond away: the
// frame keeps its paced start (its input and clock read then), and the sleep until the next start
// is the one wake-up a frame costs. A frame held for a later deadline is still shown at that one.
enum class ShowWaits { ForItsTime, ForNothing };

// show() puts the frame on screen as ShowWaits says, and the next frame's input and making wait for
// its start, a measured margin before its deadline.
template <typename Show>
void PaceAndShow(ShowWaits waits, Show show) {
    FramePacer& pacer = Pacer();
    uint32_t due = pacer.frames + 1;
    uint64_t at = PacerSchedule(pacer, NowMicroseconds());
    bool onTime = pacer.started && pacer.frames == due;
    if (waits == ShowWaits::ForItsTime || !onTime) SleepUntil(at);
    show();
    PacerPresented(pacer, NowMicroseconds());
    g_sdl.presents++;
    SleepUntil(PacerNextStart(pacer));
}
