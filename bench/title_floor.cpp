// title_floor.cpp -- the floor for the time to the title: a minimal X11 program that opens a window
// covering the screen and shows one frame of the screen's size at once, with a red band where
// title_time looks for the title's text; then it waits to be ended. bench/title_time.sh runs it
// under title_time beside the demo.
//
// usage: title_floor
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "title_floor: no X display\n");
        return 1;
    }
    int screen = DefaultScreen(display);
    int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, (unsigned)width,
                                        (unsigned)height, 0, 0, 0);
    XSelectInput(display, window, ExposureMask);
    XMapWindow(display, window);
    for (XEvent event;;) {
        XNextEvent(display, &event);
        if (event.type == Expose) break;
    }
    // The whole frame, made and put as a program showing its first picture would.
    auto* pixels = static_cast<uint32_t*>(std::malloc((size_t)width * height * 4));
    if (!pixels) return 1;
    for (int y = 0; y < height; y++) {
        bool band = y > height * 47 / 100 && y < height * 53 / 100;
        for (int x = 0; x < width; x++) pixels[(size_t)y * width + x] = band && x % 8 < 4 ? 0xC80000u : 0;
    }
    XImage* image = XCreateImage(display, DefaultVisual(display, screen), 24, ZPixmap, 0,
                                 reinterpret_cast<char*>(pixels), (unsigned)width, (unsigned)height, 32, 0);
    XPutImage(display, window, DefaultGC(display, screen), image, 0, 0, 0, 0, (unsigned)width,
              (unsigned)height);
    XSync(display, False);
    for (;;) pause();
}
