// bitmap_fuzz.cpp -- any bytes as a BMP file, loaded as a picture into the ship's 128x290 image
// and into an image of the size its header claims, as a picture at its own size mapped to the
// screen palette, and as the screen palette, on the test host.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/winmain.h"
#include "display/bitmap.h"
#include "display/device.h"
#include "display/image.h"
#include "display/picture.h"
#include "platform/probe/probe.h"
#include "tests/support/display_setup.h"
#include "tests/support/files.h"

namespace {

// The file lives in a scratch directory, named by full path.
std::string s_file;
Image* s_ship = nullptr;

bool SetUp() {
    s_file = ScratchDir("bitmap_fuzz") + "/fuzz.bmp";
    if (!OpenTestDisplay()) abort();
    s_ship = CreateImage(128, 290);
    if (!s_ship) abort();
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
    WriteFileOrAbort(s_file, data, size);

    LoadBitmapImage(s_file.c_str(), s_ship);

    // An image of the claimed size lets most inputs reach the copy into the surface; the last
    // byte decides whether that surface is lost first.
    int width = Low16(data, size, 18), height = Low16(data, size, 22);
    if (width >= 1 && width <= 1024 && height >= 1 && height <= 1024) {
        Image* fitted = CreateImage(width, height);
        if (!fitted) abort();
        if (data[size - 1] & 1) PlatformSetSurfaceLost(fitted->surface);
        LoadBitmapImage(s_file.c_str(), fitted);
        DestroyImage(fitted);
    }

    DestroyImage(LoadPicture(s_file.c_str()));
    LoadBitmapPalette(s_file.c_str());
    FindNearestColour(size ? data[0] : 0, 128, 255);
    return 0;
}
