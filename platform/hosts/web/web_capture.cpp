// web_capture.cpp -- the page's picture keys: the frame on screen as a PNG, and a GIF of the frames
// shown from one press to the next, each offered as a download (library.js). The page calls these
// between the program's steps, while the frame it last presented is still the one on the canvas.
// The browser build has no threads: a GIF's frames are coded as they are presented, each once the
// next one says how long it was shown (its time and the next one's, each rounded to the hundredth
// from the first frame, so the delays add up to the run's time).
#include <emscripten.h>

#include <cstring>
#include <vector>

#include "platform/hosts/web/web_gif.h"
#include "platform/hosts/web/web_host.h"
#include "platform/hosts/web/web_png.h"
#include "platform/support/frame_tap.h"

namespace {

// A GIF stops by itself at the first of these, and says so.
constexpr uint32_t kMostMilliseconds = 20000;
constexpr size_t kMostBytes = (size_t)48 << 20;

struct WebCapture {
    bool on = false;
    GifEncoder gif;
    std::vector<uint8_t> pending;  // the last frame, packed, waiting for its delay
    HostColour colours[256] = {};
    int width = 0, height = 0;
    bool hasPending = false;
    uint32_t first = 0;    // the first frame's time on the program's clock
    uint64_t written = 0;  // hundredths written as delays
    int lastDelay = 0;
};

WebCapture s_capture;

uint64_t Hundredths(uint32_t first, uint32_t t) {
    return ((uint64_t)(uint32_t)(t - first) + 5) / 10;
}

void AddPending(int delay) {
    WebCapture& c = s_capture;
    if (!c.gif.Add({c.pending.data(), c.width, c.width, c.height, c.colours}, delay)) return;
    c.written += (uint64_t)delay;
    c.lastDelay = delay;
}

// Ends the GIF, its last frame held until t, and offers it; note begins the page's line.
void Stop(uint32_t t, const char* note) {
    WebCapture& c = s_capture;
    SetFrameTap(nullptr);
    c.on = false;
    if (c.hasPending) {
        int64_t delay = (int64_t)Hundredths(c.first, t) - (int64_t)c.written;
        AddPending(delay > 0 ? (int)delay : c.lastDelay > 0 ? c.lastDelay : 2);
    }
    int frames = c.gif.Frames();
    std::vector<uint8_t> file = c.gif.Finish();
    if (!file.empty()) web_download(file.data(), (int)file.size(), 1, frames, (int)c.written, note);
    c.hasPending = false;
    c.pending.clear();
    c.pending.shrink_to_fit();
}

void OnFrame(const PictureFrame& frame, uint32_t t) {
    WebCapture& c = s_capture;
    if (c.hasPending) {
        if ((uint32_t)(t - c.first) >= kMostMilliseconds || c.gif.Bytes() >= kMostBytes) {
            Stop(t, (uint32_t)(t - c.first) >= kMostMilliseconds
                        ? "the capture reached its limit of 20 seconds: "
                        : "the capture reached its limit of 48 MiB: ");
            return;
        }
        AddPending((int)(Hundredths(c.first, t) - c.written));
    } else {
        c.first = t;
    }
    c.width = frame.width;
    c.height = frame.height;
    c.pending.resize((size_t)frame.width * frame.height);
    for (int y = 0; y < frame.height; ++y)
        std::memcpy(&c.pending[(size_t)y * frame.width], frame.pixels + (ptrdiff_t)y * frame.pitch,
                    (size_t)frame.width);
    std::memcpy(c.colours, frame.colours, sizeof c.colours);
    c.hasPending = true;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int WebScreenshot() {
    PictureFrame frame;
    if (!FrameOnScreen(&frame)) return 0;
    std::vector<uint8_t> png = EncodePng(frame);
    web_download(png.data(), (int)png.size(), 0, 1, 0, "");
    return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE int WebGifToggle() {
    WebCapture& c = s_capture;
    if (c.on) {
        Stop(FrameClock(), "");
        return 0;
    }
    c = WebCapture();
    c.on = true;
    SetFrameTap(OnFrame);
    return 1;
}
