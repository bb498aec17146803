// capture.h -- what a player keeps of the screen: a PNG of the frame on screen, an animated GIF of
// the frames shown, and a replay's every frame as a GIF. The files are written on a thread of
// their own, so a frame costs only the copy of its indexes; each says one line when it is saved or
// cannot be. Built with pictures.h, for the hosts that have libpng and giflib
// (platform/support/capture.cpp).
#pragma once

#include <cstdint>
#include <string>

// A capture from the keys stops by itself at the first of these, and says so.
struct CaptureLimits {
    uint32_t milliseconds = 60000;        // of the program's clock
    uint64_t bytes = (uint64_t)96 << 20;  // of the GIF's file
};

// Where the keys' pictures go (made when the first is saved) and the game's name, which begins
// the files' names and the lines. Also stops any capture from the keys.
void CaptureSetPlace(const std::string& folder, const std::string& game);
void CaptureSetLimits(const CaptureLimits& limits);

// Saves the frame on screen as a PNG in the folder. False when nothing has been shown yet.
bool CaptureScreenshot();
// Starts a GIF of the frames shown from now on, in the folder, or ends the one running.
void CaptureToggleGif();
// A GIF from the keys is being made.
bool CaptureGifRunning();

// Every frame presented from now on goes into a GIF at path, made beside it and given the name
// only when CaptureFinish keeps it; no limits. False with a reason when the file cannot be begun.
bool CaptureGifInto(const char* path, std::string* error);

// The program has ended: any GIF takes no more frames, and its last is held until the program's
// clock now (read while the host's clock still runs).
void CaptureStop();

// Ends any GIF (its last frame held until CaptureStop, or else until the program's clock now)
// and waits until every picture is written. keep: the GIF of CaptureGifInto takes its name; otherwise it is
// dropped. False with a reason in *error when that GIF could not be written whole.
bool CaptureFinish(bool keep, std::string* error);

// The frame tap the GIFs install (frame_tap.h): a frame presented at the program's clock goes to
// the GIF being made, if any. A tap of one's own that also wants the GIF calls it.
struct PictureFrame;
void CaptureTakeFrame(const PictureFrame& frame, uint32_t milliseconds);

// The frames written into the last GIF, and the hundredths of a second their delays add up to.
struct CaptureCounts {
    int frames = 0;
    uint64_t hundredths = 0;
};
CaptureCounts CaptureLastCounts();
