// sdl_input_sound.cpp -- the host's keys for the sound: F6 quieter, F7 louder, F8 mute and back,
// whatever the program does (it never sees them). Each change says one line and is remembered.
#include <SDL.h>

#include <cstdio>

#include "platform/hosts/sdl/sdl_internal.h"
#include "platform/hosts/services.h"
#include "platform/support/program.h"

namespace {

constexpr int kVolumeStep = 10;

void SayAndKeep() {
    if (PlatformMuted())
        std::fprintf(stderr, "%s: sound muted (F8 to hear it again)\n", PlatformProgramName());
    else
        std::fprintf(stderr, "%s: sound at %d%%\n", PlatformProgramName(), PlatformMasterVolume());
    SdlSettings& settings = Settings();
    settings.volume = PlatformMasterVolume();
    settings.muted = PlatformMuted();
    SaveSettings();
}

}  // namespace

bool HandleSoundKey(const SDL_KeyboardEvent& key) {
    SDL_Scancode code = key.keysym.scancode;
    if (code != SDL_SCANCODE_F6 && code != SDL_SCANCODE_F7 && code != SDL_SCANCODE_F8) return false;
    if (key.type != SDL_KEYDOWN) return true;
    if (code == SDL_SCANCODE_F8) {
        if (key.repeat) return true;
        PlatformSetMuted(!PlatformMuted());
    } else {
        // A change of volume is heard: it ends the mute.
        int step = code == SDL_SCANCODE_F6 ? -kVolumeStep : kVolumeStep;
        PlatformSetMuted(false);
        PlatformSetMasterVolume(PlatformMasterVolume() + step);
    }
    SayAndKeep();
    return true;
}
