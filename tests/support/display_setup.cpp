// display_setup.cpp -- a test window and the display device on it, for tests that draw.
#include "tests/support/display_setup.h"

#include "app/winmain.h"
#include "display/device.h"
#include "platform/platform.h"
#include "tests/support/platform_setup.h"
#include "tests/support/surfaces.h"

// Brings the global window and display up and down for a test, and compares an image's surface
// with expected indexes. InitDisplay runs only once the window exists. If it fails, g_mainWindow
// stays set, so CloseTestDisplay still has a window to destroy. The surface helpers delegate to
// the lock-based ones, while ReadPixelBlock copies the image's own memory.
int OpenTestDisplay() {
    g_mainWindow = MakeTestWindow();
    if (!g_mainWindow) return 0;
    return InitDisplay();
}

void CloseTestDisplay() {
    ShutdownDisplay(kShutdownQuietly);
    if (g_mainWindow) DestroyWindow(g_mainWindow);
    g_mainWindow = nullptr;
}

std::vector<uint8_t> ReadSurface(const Image* image) {
    return ReadSurfacePixels(image->surface);
}

bool WriteSurface(Image* image, const std::vector<uint8_t>& pixels) {
    return WriteSurfacePixels(image->surface, pixels);
}

std::vector<uint8_t> ReadPixelBlock(const Image* image) {
    return std::vector<uint8_t>(image->pixels, image->pixels + (size_t)image->width * image->height);
}

std::string SurfaceDifferences(const Image* image, const std::vector<uint8_t>& expected) {
    std::vector<uint8_t> actual = ReadSurface(image);
    // A failed lock gives an empty vector, so this check also keeps the loop from indexing past
    // expected.
    if (actual.size() != expected.size()) return "the surface could not be read";
    std::string out;
    // Stops after five differences; on a 640 wide image, i = 1283 is reported as (3, 2).
    for (size_t i = 0, shown = 0; i < actual.size() && shown < 5; ++i) {
        if (actual[i] == expected[i]) continue;
        out += " (" + std::to_string(i % image->width) + ", " + std::to_string(i / image->width) +
               "): " + std::to_string(actual[i]) + " instead of " + std::to_string(expected[i]) + ";";
        ++shown;
    }
    return out;
}
