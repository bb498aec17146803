// display_setup.cpp -- a test window and the display device on it, for tests that draw.
#include "tests/support/display_setup.h"

#include <cstring>

#include "app/winmain.h"
#include "display/device.h"
#include "platform/platform.h"

namespace {

constexpr const char* kClassName = "DisplayTestClass";

LRESULT TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int OpenTestDisplay() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.lpszClassName = kClassName;
        if (RegisterClassA(&windowClass) == 0) return 0;
        registered = true;
    }
    g_mainWindow =
        CreateWindowExA(0, kClassName, "test", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    if (!g_mainWindow) return 0;
    return InitDisplay();
}

void CloseTestDisplay() {
    ShutdownDisplay(kShutdownQuietly);
    if (g_mainWindow) DestroyWindow(g_mainWindow);
    g_mainWindow = nullptr;
}

std::vector<uint8_t> ReadSurface(const Image* image) {
    std::vector<uint8_t> pixels;
    DDSURFACEDESC desc = {};
    desc.dwSize = DDSURFACEDESC_SIZE;
    if (image->surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) return pixels;
    const uint8_t* row = static_cast<const uint8_t*>(desc.lpSurface);
    for (int y = 0; y < image->height; ++y, row += desc.lPitch)
        pixels.insert(pixels.end(), row, row + image->width);
    image->surface->Unlock(nullptr);
    return pixels;
}

bool WriteSurface(Image* image, const std::vector<uint8_t>& pixels) {
    if (pixels.size() != (size_t)image->width * image->height) return false;
    DDSURFACEDESC desc = {};
    desc.dwSize = DDSURFACEDESC_SIZE;
    if (image->surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) return false;
    uint8_t* row = static_cast<uint8_t*>(desc.lpSurface);
    for (int y = 0; y < image->height; ++y, row += desc.lPitch)
        std::memcpy(row, pixels.data() + (size_t)y * image->width, (size_t)image->width);
    image->surface->Unlock(nullptr);
    return true;
}

std::vector<uint8_t> ReadPixelBlock(const Image* image) {
    return std::vector<uint8_t>(image->pixels, image->pixels + (size_t)image->width * image->height);
}

std::string SurfaceDifferences(const Image* image, const std::vector<uint8_t>& expected) {
    std::vector<uint8_t> actual = ReadSurface(image);
    if (actual.size() != expected.size()) return "the surface could not be read";
    std::string out;
    for (size_t i = 0, shown = 0; i < actual.size() && shown < 5; ++i) {
        if (actual[i] == expected[i]) continue;
        out += " (" + std::to_string(i % image->width) + ", " + std::to_string(i / image->width) +
               "): " + std::to_string(actual[i]) + " instead of " + std::to_string(expected[i]) + ";";
        ++shown;
    }
    return out;
}
