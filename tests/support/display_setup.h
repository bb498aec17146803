// display_setup.h -- test helpers: a window registered and created on the test host, set as
// g_mainWindow, with the display device brought up on it and torn down again; and an image's two
// copies read and written the way the engine's own writers do (surfaces through Lock and lPitch).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "display/image.h"

// Creates a 640 by 480 popup window (MakeTestWindow) into
// g_mainWindow and calls InitDisplay; returns InitDisplay's result (0 when any step failed).
int OpenTestDisplay();
// Shuts the display down quietly, destroys the window and clears g_mainWindow.
void CloseTestDisplay();

// The image's surface, width * height indexes row after row without padding; empty when it
// cannot be locked.
std::vector<uint8_t> ReadSurface(const Image* image);
// Writes width * height indexes into the surface only; false when it cannot be locked.
bool WriteSurface(Image* image, const std::vector<uint8_t>& pixels);
// Where the image's surface differs from expected (width * height indexes): the first few places
// as " (x, y): got instead of want;", or an empty string when they agree.
std::string SurfaceDifferences(const Image* image, const std::vector<uint8_t>& expected);
// The image's pixel block, width * height bytes.
std::vector<uint8_t> ReadPixelBlock(const Image* image);
