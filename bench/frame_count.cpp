// frame_count.cpp -- how many frames reach the screen: counts the times the screen is drawn on for a
// while, through the X server's damage reports on the root window. A frame drawn in more than one
// request counts once: requests within 2 ms of the first are taken as the same frame.
//
// usage: frame_count SECONDS
// Prints the frames counted.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double Seconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Waits up to seconds for an X event to come in.
void WaitForEvent(Display* display, double seconds) {
    if (XPending(display) || seconds <= 0) return;
    pollfd fd = {ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, (int)(seconds * 1000) + 1);
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = argc > 1 ? std::atof(argv[1]) : 0;
    if (!(seconds > 0)) {
        std::fprintf(stderr, "usage: frame_count SECONDS\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    int eventBase, errorBase;
    if (!display || !XDamageQueryExtension(display, &eventBase, &errorBase)) {
        std::fprintf(stderr, "frame_count: no X display with the damage extension\n");
        return 1;
    }
    Damage damage = XDamageCreate(display, DefaultRootWindow(display), XDamageReportNonEmpty);
    XSync(display, False);
    XDamageSubtract(display, damage, None, None);
    XSync(display, False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }
    int frames = 0;
    double end = Seconds() + seconds;
    for (double now = Seconds(); now < end; now = Seconds()) {
        WaitForEvent(display, end - now);
        bool drawn = false;
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            drawn |= event.type == eventBase + XDamageNotify;
        }
        if (!drawn) continue;
        frames++;
        timespec pause = {0, 2000000};
        nanosleep(&pause, nullptr);
        // A report comes only when the damage goes from none to some, so the rest of this frame's
        // requests report nothing until the damage is taken away.
        XDamageSubtract(display, damage, None, None);
        XFlush(display);
    }
    std::printf("%d\n", frames);
    XDamageDestroy(display, damage);
    XCloseDisplay(display);
    return 0;
}
