// title_time.cpp -- how long a program takes from exec to its title on screen: runs the command,
// watches a thin band across the middle of the screen for the title's red text, prints the time and
// the program's process id, and leaves the program running (for the caller to measure and end), its
// standard output on /dev/null. The band is the middle half of the screen's centre 8 rows, where
// the title's text lies at every size the demo letterboxes to: 30 KB a look at 1920x1080, 61 KB
// at 3840x2160, every millisecond, so that the looking costs the X server and the machine little
// beside the program it times (a band a tenth of the screen high cost both sides 3-6 ms at
// 3840x2160).
//
// usage: title_time [--any] COMMAND [ARGUMENT...]
// Prints "<milliseconds> <pid>", or "none <pid>" when no title came within 10 s. With --any, any
// picture in the band counts (a program without the title: the floor's first frame).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

double Milliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

constexpr int kBandRows = 8;

// Whether the band holds enough of the title's red to be its text (or, with any, of anything but
// black in more than half of it).
bool TitleShown(Display* display, int screenWidth, int screenHeight, bool any) {
    int top = screenHeight / 2 - kBandRows / 2, left = screenWidth / 4, width = screenWidth / 2;
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), left, top, width, kBandRows, AllPlanes, ZPixmap);
    if (!image) return false;
    int red = 0;
    for (int y = 0; y < kBandRows; y++)
        for (int x = 0; x < width; x++) {
            unsigned long pixel =
                image->bits_per_pixel == 32
                    ? reinterpret_cast<const uint32_t*>(image->data + y * image->bytes_per_line)[x]
                    : XGetPixel(image, x, y);
            unsigned r = (pixel >> 16) & 255, g = (pixel >> 8) & 255, b = pixel & 255;
            red += any ? r + g + b > 60 : r > 150 && g < 60 && b < 60;
        }
    XDestroyImage(image);
    return red > (any ? width * kBandRows / 2 : 40);
}

}  // namespace

int main(int argc, char** argv) {
    bool any = argc > 1 && std::string(argv[1]) == "--any";
    if (any) {
        argc--;
        argv++;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: title_time [--any] COMMAND [ARGUMENT...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "title_time: no X display\n");
        return 1;
    }
    int width = DisplayWidth(display, DefaultScreen(display));
    int height = DisplayHeight(display, DefaultScreen(display));
    double start = Milliseconds();
    pid_t child = fork();
    if (child == 0) {
        // The program's own output is not this tool's: a caller reading this one's to its end
        // would otherwise wait for the program to end.
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    while (Milliseconds() - start < 10000) {
        if (TitleShown(display, width, height, any)) {
            std::printf("%.0f %d\n", Milliseconds() - start, (int)child);
            return 0;
        }
        usleep(1000);
    }
    std::printf("none %d\n", (int)child);
    return 0;
}
