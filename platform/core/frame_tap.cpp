// frame_tap.cpp -- the frame on screen and the function that sees every frame presented.
#include "platform/support/frame_tap.h"

#include "platform/core/ddraw_internal.h"
#include "platform/core/frame_tap_internal.h"
#include "platform/core/seam.h"
#include "platform/hosts/services.h"

namespace {

// Remembers which surface was presented last and passes presented frames to an optional tap.
// FramePresented records the surface, and FrameOnScreen and PlatformShownFrame read it back.
// FrameMemoryGone must run before that surface's memory goes, since s_shown is a bare pointer.
FrameTap s_tap = nullptr;
const Surface* s_shown = nullptr;  // the primary whose memory holds the frame on screen

}  // namespace

void SetFrameTap(FrameTap tap) {
    s_tap = tap;
}

uint32_t FrameClock() {
    return SeamMessageTime();
}

bool FrameOnScreen(PictureFrame* frame) {
    // The frame filled in below borrows the surface's memory instead of copying pixels.
    if (!s_shown || !s_shown->memory || !s_shown->shown) return false;
    *frame = {s_shown->memory.get(), s_shown->pitch, s_shown->width, s_shown->height,
              s_shown->shown->colours};
    return true;
}

bool PlatformShownFrame(ShownFrame* frame) {
    if (!s_shown || !s_shown->memory || !s_shown->shown) return false;
    *frame = {s_shown->memory.get(), s_shown->pitch, s_shown->width, s_shown->height, s_shown->shown.get()};
    return true;
}

void FramePresented(const Surface* primary) {
    // Recorded before the tap is checked, so the readers above work with no tap set.
    s_shown = primary;
    if (!s_tap) return;
    PictureFrame frame{primary->memory.get(), primary->pitch, primary->width, primary->height,
                       primary->shown->colours};
    s_tap(frame, SeamMessageTime());
}

void FrameMemoryGone(const Surface* surface) {
    if (s_shown == surface) s_shown = nullptr;
}
