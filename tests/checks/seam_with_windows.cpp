// seam_with_windows.cpp -- compiled, never run: a host built against the real Windows headers must
// be able to include the seam beside them, so host.h and services.h may use no name those headers own.
#include <windows.h>

#include "platform/hosts/services.h"
#include "platform/hosts/host.h"

void SeamWithWindowsCompiles(HWND window, const HostPalette& palette, uint32_t* out) {
    static const uint8_t pixels[4] = {0, 1, 2, 3};
    ExpandFrame(pixels, 4, 4, 1, palette.argb, out, 16);
    PlatformPostKey(VK_ESCAPE, true, false, false);
    HostPresent(pixels, 4, 4, 1, palette);
    (void)window;
}
