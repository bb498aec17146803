// bitmap_fuzz.cpp -- any bytes as a BMP file, loaded as a picture into the ship's 128x290 image
// and into an image of the size its header claims, and as the screen palette, on the test host.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/winmain.h"
#include "display/bitmap.h"
#include "display/device.h"
#include "display/image.h"
#include "platform/testing/probe.h"

namespace {

// The file lives in a temporary directory of its own, named by full path, so the fuzzer's working
// directory (where it keeps its corpus) is never changed.
std::string g_scratch;
std::string g_file;
Image* g_ship = nullptr;

LRESULT FuzzWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

void RemoveScratch() {
    remove(g_file.c_str());
    rmdir(g_scratch.c_str());
}

bool SetUp() {
    const char* base = getenv("TMPDIR");
    g_scratch = std::string(base && *base ? base : P_tmpdir) + "/bitmap_fuzz.XXXXXX";
    if (!mkdtemp(&g_scratch[0])) abort();
    g_file = g_scratch + "/fuzz.bmp";
    atexit(RemoveScratch);

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = FuzzWindowProc;
    windowClass.lpszClassName = "BitmapFuzzClass";
    if (!RegisterClassA(&windowClass)) abort();
    g_mainWindow = CreateWindowExA(0, "BitmapFuzzClass", "fuzz", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr,
                                   nullptr, nullptr);
    if (!g_mainWindow || !InitDisplay()) abort();
    g_ship = CreateImage(128, 290);
    if (!g_ship) abort();
    return true;
}

int Low16(const uint8_t* data, size_t size, size_t offset) {
    if (size < offset + 2) return 0;
    return (int16_t)(data[offset] | data[offset + 1] << 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = SetUp();
    (void)ready;
    FILE* file = fopen(g_file.c_str(), "wb");
    if (!file) abort();
    if (size) fwrite(data, 1, size, file);
    fclose(file);

    LoadBitmapImage(g_file.c_str(), g_ship);

    // An image of the claimed size lets most inputs reach the copy into the surface; the last
    // byte decides whether that surface is lost first.
    int width = Low16(data, size, 18), height = Low16(data, size, 22);
    if (width >= 1 && width <= 1024 && height >= 1 && height <= 1024) {
        Image* fitted = CreateImage(width, height);
        if (!fitted) abort();
        if (data[size - 1] & 1) PlatformSetSurfaceLost(fitted->surface);
        LoadBitmapImage(g_file.c_str(), fitted);
        DestroyImage(fitted);
    }

    LoadBitmapPalette(g_file.c_str());
    FindNearestColour(size ? data[0] : 0, 128, 255);
    return 0;
}
