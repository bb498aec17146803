// web_capture.cpp -- the page's screenshot key: the frame on screen as a PNG, which the page offers
// as a download (library.js). The page calls it between the program's steps, while the frame it
// last presented is still the one on the canvas.
#include <emscripten.h>

#include <vector>

#include "platform/hosts/web/web_host.h"
#include "platform/hosts/web/web_png.h"
#include "platform/support/frame_tap.h"

extern "C" EMSCRIPTEN_KEEPALIVE int WebScreenshot() {
    PictureFrame frame;
    if (!FrameOnScreen(&frame)) return 0;
    std::vector<uint8_t> png = EncodePng(frame);
    web_download_png(png.data(), (int)png.size());
    return 1;
}
