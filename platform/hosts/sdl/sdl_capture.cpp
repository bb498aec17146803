// sdl_capture.cpp -- the host's own keys for pictures, which no program sees: Print Screen saves
// the frame on screen as a PNG, Scroll Lock starts and stops a GIF of the frames shown; where a
// desktop keeps those keys for itself, Ctrl+Shift+P and Ctrl+Shift+G do the same. The files are
// written by platform/support/capture.cpp, off the frame's path.
#include <SDL.h>

#include "platform/hosts/sdl/sdl_host.h"
#include "platform/hosts/sdl/sdl_internal.h"
#include "platform/support/capture.h"

namespace {

enum class PictureKey { kNone, kScreenshot, kGif };

PictureKey KeyFor(const SDL_Keysym& key) {
    const bool ctrlShift = (key.mod & KMOD_CTRL) && (key.mod & KMOD_SHIFT) && !(key.mod & KMOD_ALT);
    switch (key.scancode) {
        case SDL_SCANCODE_PRINTSCREEN:
            return PictureKey::kScreenshot;
        case SDL_SCANCODE_SCROLLLOCK:
            return PictureKey::kGif;
        case SDL_SCANCODE_P:
            return ctrlShift ? PictureKey::kScreenshot : PictureKey::kNone;
        case SDL_SCANCODE_G:
            return ctrlShift ? PictureKey::kGif : PictureKey::kNone;
        default:
            return PictureKey::kNone;
    }
}

// The letter of a Ctrl+Shift chord taken here: its release is not the program's either.
SDL_Scancode s_heldLetter = SDL_SCANCODE_UNKNOWN;

}  // namespace

bool HandlePictureKey(const SDL_KeyboardEvent& key) {
    if (key.type == SDL_KEYUP) {
        SDL_Scancode code = key.keysym.scancode;
        if (code == s_heldLetter) {
            s_heldLetter = SDL_SCANCODE_UNKNOWN;
            return true;
        }
        return code == SDL_SCANCODE_PRINTSCREEN || code == SDL_SCANCODE_SCROLLLOCK;
    }
    PictureKey what = KeyFor(key.keysym);
    if (what == PictureKey::kNone) return false;
    if (key.keysym.scancode == SDL_SCANCODE_P || key.keysym.scancode == SDL_SCANCODE_G)
        s_heldLetter = key.keysym.scancode;
    if (key.repeat) return true;
    if (what == PictureKey::kScreenshot)
        CaptureScreenshot();
    else
        CaptureToggleGif();
    return true;
}

void SdlHostPicturesInto(const std::string& folder, const std::string& game) {
    CaptureSetPlace(folder, game);
}

bool SdlHostGifInto(const char* path, std::string* error) {
    return CaptureGifInto(path, error);
}

void SdlHostStopPictures() {
    CaptureStop();
}

bool SdlHostEndPictures(bool keep, std::string* error) {
    return CaptureFinish(keep, error);
}
