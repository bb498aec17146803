// sdl_input_gamepad.cpp -- game controllers through SDL's game controller interface, turned into the
// keys the program already knows: the D-pad and the left stick are the arrow keys, A is F1, Start
// is F5 while the scene runs and F1 with F4 otherwise (start on the title, resume from a pause),
// Back is Escape. Controllers come and go while the program runs.
#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/hosts/services.h"
#include "platform/hosts/sdl/sdl_internal.h"
#include "platform/win32.h"

namespace {

// Half the stick's travel: past it a direction is held, inside it the stick is at rest.
constexpr int kStickDeadZone = 16384;
// The scene counts as running while frames keep coming; the title and a pause show none.
constexpr uint64_t kRunningWithinMicroseconds = 250000;

enum Direction { kLeft, kRight, kUp, kDown, kDirections };
constexpr UINT kArrowKeys[kDirections] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};

struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    bool dpad[kDirections] = {};
    bool stick[kDirections] = {};
    std::vector<UINT> startKeys;  // what its Start press sent, released with it
    std::bitset<256> holds;       // the keys this controller holds down
};

std::vector<Pad> s_pads;
int s_holders[256] = {};  // how many controllers hold each key down

// With a controller open, SDL reads the controllers at every pump of its events, as their buttons
// need. With none, that pump would still look at every call for one being plugged in (a poll of
// each of its device monitors, twice a frame); the host looks itself instead, this often, so that a
// controller plugged in later is found within a quarter of a second.
constexpr uint64_t kLookForControllersMicroseconds = 250000;
uint64_t s_lastLookAt = 0;

uint64_t s_presentsSeen = 0;
uint64_t s_lastPresentSeenAt = 0;

void FollowOpenControllers() {
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, s_pads.empty() ? "0" : "1");
}

Pad* FindPad(SDL_JoystickID id);
bool SceneRunning();

}  // namespace

// Looked at on every poll, so the time of the last frame is known to within one pass.
void WatchPresents() {
    if (g_sdl.presents == s_presentsSeen) return;
    s_presentsSeen = g_sdl.presents;
    s_lastPresentSeenAt = NowMicroseconds();
}

namespace {

Pad* FindPad(SDL_JoystickID id) {
    for (Pad& pad : s_pads)
        if (pad.id == id) return &pad;
    return nullptr;
}

// A key this controller holds goes down for the program when the first controller holds it and
// up when the last lets go, so two controllers (or the D-pad and the stick) never repeat or cut it.
bool Hold(Pad& pad, UINT key, bool down) {
    if (key >= 256 || pad.holds[key] == down) return false;
    pad.holds[key] = down;
    int before = s_holders[key];
    s_holders[key] += down ? 1 : -1;
    if ((before == 0) == (s_holders[key] == 0)) return false;
    PlatformPostKey((int)key, down, false, false);
    return true;
}

bool UpdateArrows(Pad& pad) {
    bool posted = false;
    for (int d = 0; d < kDirections; d++) posted |= Hold(pad, kArrowKeys[d], pad.dpad[d] || pad.stick[d]);
    return posted;
}

bool SceneRunning() {
    WatchPresents();
    return s_presentsSeen > 0 && NowMicroseconds() - s_lastPresentSeenAt < kRunningWithinMicroseconds;
}

bool StartButton(Pad& pad, bool down) {
    bool posted = false;
    if (down) {
        if (!pad.startKeys.empty()) return false;
        // F1 only starts from the title and F4 only resumes a pause, so together they do whichever
        // the program is showing.
        pad.startKeys = SceneRunning() ? std::vector<UINT>{VK_F5} : std::vector<UINT>{VK_F1, VK_F4};
        for (UINT key : pad.startKeys) posted |= Hold(pad, key, true);
    } else {
        for (UINT key : pad.startKeys) posted |= Hold(pad, key, false);
        pad.startKeys.clear();
    }
    return posted;
}

bool Button(Pad& pad, Uint8 button, bool down) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            pad.dpad[kLeft] = down;
            return UpdateArrows(pad);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            pad.dpad[kRight] = down;
            return UpdateArrows(pad);
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            pad.dpad[kUp] = down;
            return UpdateArrows(pad);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            pad.dpad[kDown] = down;
            return UpdateArrows(pad);
        case SDL_CONTROLLER_BUTTON_A:
            return Hold(pad, VK_F1, down);
        case SDL_CONTROLLER_BUTTON_START:
            return StartButton(pad, down);
        case SDL_CONTROLLER_BUTTON_BACK:
            return Hold(pad, VK_ESCAPE, down);
        default:
            return false;
    }
}

bool Axis(Pad& pad, Uint8 axis, int value) {
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        pad.stick[kLeft] = value < -kStickDeadZone;
        pad.stick[kRight] = value > kStickDeadZone;
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        pad.stick[kUp] = value < -kStickDeadZone;
        pad.stick[kDown] = value > kStickDeadZone;
    } else {
        return false;
    }
    return UpdateArrows(pad);
}

void OpenPad(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return;
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (FindPad(id)) {
        SDL_GameControllerClose(controller);  // already open: SDL reports some devices twice
        return;
    }
    Pad pad;
    pad.controller = controller;
    pad.id = id;
    s_pads.push_back(pad);
    FollowOpenControllers();
}

// An unplugged controller lets go of everything it held.
bool ClosePad(SDL_JoystickID id) {
    bool posted = false;
    for (size_t i = 0; i < s_pads.size(); i++) {
        Pad& pad = s_pads[i];
        if (pad.id != id) continue;
        for (int key = 0; key < 256; key++)
            if (pad.holds[key]) posted |= Hold(pad, (UINT)key, false);
        SDL_GameControllerClose(pad.controller);
        s_pads.erase(s_pads.begin() + (ptrdiff_t)i);
        FollowOpenControllers();
        break;
    }
    return posted;
}

}  // namespace

void StartGamepads() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    // Without a controller subsystem the keyboard is all there is; nothing else changes.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    // Controllers plugged in before now are reported as added, like ones plugged in later; they
    // are opened at once as well, for a box shown before those reports are read.
    for (int i = 0; i < SDL_NumJoysticks(); i++)
        if (SDL_IsGameController(i)) OpenPad(i);
    FollowOpenControllers();
    s_lastLookAt = NowMicroseconds();
}

void LookForGamepads() {
    if (!s_pads.empty() || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    uint64_t now = NowMicroseconds();
    if (now - s_lastLookAt < kLookForControllersMicroseconds) return;
    s_lastLookAt = now;
    SDL_GameControllerUpdate();
}

void StopGamepads() {
    for (Pad& pad : s_pads) SDL_GameControllerClose(pad.controller);
    s_pads.clear();
    for (int& holders : s_holders) holders = 0;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_ResetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS);
}

bool GamepadPluggedIn() {
    return !s_pads.empty();
}

bool GamepadBackHeld() {
    SDL_GameControllerUpdate();
    for (const Pad& pad : s_pads)
        if (SDL_GameControllerGetButton(pad.controller, SDL_CONTROLLER_BUTTON_BACK)) return true;
    return false;
}

bool HandleGamepadEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            OpenPad(event.cdevice.which);
            return false;
        case SDL_CONTROLLERDEVICEREMOVED:
            return ClosePad(event.cdevice.which);
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (Pad* pad = FindPad(event.cbutton.which))
                return Button(*pad, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            return false;
        case SDL_CONTROLLERAXISMOTION:
            if (Pad* pad = FindPad(event.caxis.which)) return Axis(*pad, event.caxis.axis, event.caxis.value);
            return false;
        default:
            return false;
    }
}
