// present_floor.cpp -- the floor for the present path's cost: the least a program can do to show the
// demo's scene at 60 frames a second on X11. Each frame it reads its keys, draws the scene as the
// demo does (the sea scrolling, the ship colour-keyed where the arrow keys steer it, a keyed band
// scrolling across the top), expands the 640 by 480 frame through its palette and scales it
// nearest-neighbour straight into one of two X shared-memory images covering the screen (or a
// window), letterboxed as the demo letterboxes (at a whole multiple, one lookup for each frame pixel's
// run of screen columns; a repeated row copied), and puts it. Two images and the server's completion
// events let a frame be drawn while the last is still being put, with no round trip per frame.
//
// usage: present_floor WIDTH HEIGHT SECONDS [window|full] [DATA]
// DATA is the demo's data folder (ship.bmp, sea.bmp); without it the scene is drawn from patterns.
// Prints the CPU it used per frame shown (user and system, microseconds) and the frames shown.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bench/support/bmp.h"

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

using Picture = BmpPicture;

double CpuMicroseconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 + usage.ru_utime.tv_usec +
           usage.ru_stime.tv_usec;
}

void Pattern(Picture* picture, int width, int height, uint32_t seed) {
    picture->width = width;
    picture->height = height;
    picture->pixels.resize((size_t)width * height);
    for (size_t i = 0; i < picture->pixels.size(); i++)
        picture->pixels[i] = (uint8_t)(((i + seed) * 2654435761u) >> 13);
    for (uint32_t i = 0; i < 256; i++) picture->palette[i] = (i << 16) | ((255 - i) << 8) | (i * 7 & 255);
}

// Draws source at (x, y) into the frame, clipped to it, skipping colour 0 when keyed.
void Draw(std::vector<uint8_t>& frame, const Picture& source, int x, int y, bool keyed) {
    int x0 = std::max(0, x), x1 = std::min(kFrameWidth, x + source.width);
    int y0 = std::max(0, y), y1 = std::min(kFrameHeight, y + source.height);
    for (int row = y0; row < y1; row++) {
        const uint8_t* from = &source.pixels[(size_t)(row - y) * source.width + (x0 - x)];
        uint8_t* to = &frame[(size_t)row * kFrameWidth + x0];
        if (!keyed) {
            std::memcpy(to, from, (size_t)(x1 - x0));
            continue;
        }
        for (int i = 0; i < x1 - x0; i++)
            if (from[i]) to[i] = from[i];
    }
}

// The demo's letterbox: whole multiples from twice the frame's size, the largest fit below that.
void Letterbox(int w, int h, int* x, int* y, int* fw, int* fh) {
    int whole = std::min(w / kFrameWidth, h / kFrameHeight);
    if (whole >= 2) {
        *fw = kFrameWidth * whole;
        *fh = kFrameHeight * whole;
    } else if ((int64_t)w * kFrameHeight <= (int64_t)h * kFrameWidth) {
        *fw = w;
        *fh = (int)((int64_t)w * kFrameHeight / kFrameWidth);
    } else {
        *fw = (int)((int64_t)h * kFrameWidth / kFrameHeight);
        *fh = h;
    }
    *x = (w - *fw) / 2;
    *y = (h - *fh) / 2;
}

struct Buffer {
    XShmSegmentInfo shm = {};
    XImage* image = nullptr;
    bool busy = false;  // put, and its completion not yet seen
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: present_floor WIDTH HEIGHT SECONDS [window|full] [DATA]\n");
        return 2;
    }
    int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    double seconds = std::atof(argv[3]);
    bool window = argc > 4 && std::strcmp(argv[4], "window") == 0;
    if (width < 1 || height < 1 || width > 16384 || height > 16384 || !(seconds > 0)) {
        std::fprintf(stderr, "present_floor: a size of 1 to 16384 and a time above 0 are needed\n");
        return 2;
    }
    Picture sea, ship, band;
    if (argc > 5) {
        std::string data = argv[5];
        if (!LoadBmp(data + "/sea.bmp", &sea) || !LoadBmp(data + "/ship.bmp", &ship)) {
            std::fprintf(stderr, "present_floor: no 8-bit sea.bmp and ship.bmp in %s\n", argv[5]);
            return 1;
        }
    } else {
        Pattern(&sea, kFrameWidth, kFrameHeight, 0);
        Pattern(&ship, 128, 290, 7);
    }
    Pattern(&band, kFrameWidth, 24, 3);
    for (size_t i = 0; i < band.pixels.size(); i += 3) band.pixels[i] = 0;

    Display* display = XOpenDisplay(nullptr);
    if (!display || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "present_floor: no X display with shared memory\n");
        return 1;
    }
    int completion = XShmGetEventBase(display) + ShmCompletion;
    int screen = DefaultScreen(display);
    XSetWindowAttributes attributes = {};
    attributes.override_redirect = window ? False : True;
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.event_mask = KeyPressMask | KeyReleaseMask;
    Window win = XCreateWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel | CWEventMask,
                               &attributes);
    XStoreName(display, win, "present floor");
    XMapRaised(display, win);
    XSync(display, False);
    XSetInputFocus(display, win, RevertToParent, CurrentTime);
    GC gc = XCreateGC(display, win, 0, nullptr);
    KeyCode left = XKeysymToKeycode(display, XK_Left), right = XKeysymToKeycode(display, XK_Right);

    Buffer buffers[2];
    for (Buffer& b : buffers) {
        b.image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                                  ZPixmap, nullptr, &b.shm, width, height);
        b.shm.shmid = shmget(IPC_PRIVATE, (size_t)b.image->bytes_per_line * height, IPC_CREAT | 0600);
        b.shm.shmaddr = b.image->data = static_cast<char*>(shmat(b.shm.shmid, nullptr, 0));
        b.shm.readOnly = False;
        XShmAttach(display, &b.shm);
        std::memset(b.image->data, 0, (size_t)b.image->bytes_per_line * height);
    }
    XSync(display, False);
    for (Buffer& b : buffers) shmctl(b.shm.shmid, IPC_RMID, nullptr);

    int x0, y0, fw, fh;
    Letterbox(width, height, &x0, &y0, &fw, &fh);
    // A whole multiple writes each frame pixel's lookup that many times; any other scale takes each
    // screen column's source from a table, which costs less than a run of varying length would.
    std::vector<int> column((size_t)fw);
    for (int x = 0; x < fw; x++) column[x] = (int)((2 * (int64_t)x + 1) * kFrameWidth / (2 * (int64_t)fw));
    int whole = fw % kFrameWidth == 0 ? fw / kFrameWidth : 0;
    std::vector<uint8_t> frame((size_t)kFrameWidth * kFrameHeight);
    const uint32_t* palette = ship.palette;
    int shipX = 10, shipY = 10, seaOffset = 0, bandOffset = 0;
    bool leftDown = false, rightDown = false;

    int frames = (int)(seconds * 60), shown = 0;
    timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    double start = CpuMicroseconds();
    // Takes the waiting events: keys, and the completions of puts.
    auto takeEvents = [&](bool wait) {
        while (XPending(display) || wait) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == KeyPress || event.type == KeyRelease) {
                bool down = event.type == KeyPress;
                if (event.xkey.keycode == left) leftDown = down;
                if (event.xkey.keycode == right) rightDown = down;
            } else if (event.type == completion) {
                auto& done = reinterpret_cast<XShmCompletionEvent&>(event);
                for (Buffer& b : buffers)
                    if (b.shm.shmseg == done.shmseg && b.busy) {
                        b.busy = false;
                        shown++;
                        wait = false;
                    }
            }
        }
    };
    for (int n = 0; n < frames; n++) {
        Buffer& buffer = buffers[n & 1];
        takeEvents(false);
        while (buffer.busy) takeEvents(true);
        if (leftDown) shipX -= 2;
        if (rightDown) shipX += 2;
        Draw(frame, sea, 0, seaOffset, false);
        Draw(frame, sea, 0, seaOffset - kFrameHeight, false);
        seaOffset = (seaOffset + 1) % kFrameHeight;
        Draw(frame, ship, shipX, shipY, true);
        Draw(frame, band, bandOffset, 0, true);
        Draw(frame, band, bandOffset - kFrameWidth, 0, true);
        bandOffset = (bandOffset + kFrameWidth - 1) % kFrameWidth;

        XImage* image = buffer.image;
        int lastSource = -1;
        for (int y = 0; y < fh; y++) {
            int source = (int)((2 * (int64_t)y + 1) * kFrameHeight / (2 * (int64_t)fh));
            uint32_t* row =
                reinterpret_cast<uint32_t*>(image->data + (size_t)(y0 + y) * image->bytes_per_line) + x0;
            if (source == lastSource) {
                std::memcpy(row, reinterpret_cast<uint8_t*>(row) - image->bytes_per_line, (size_t)fw * 4);
                continue;
            }
            lastSource = source;
            const uint8_t* src = &frame[(size_t)source * kFrameWidth];
            if (whole == 1) {
                for (int x = 0; x < kFrameWidth; x++) row[x] = palette[src[x]];
            } else if (whole == 2) {
                for (int x = 0; x < kFrameWidth; x++) row[2 * x] = row[2 * x + 1] = palette[src[x]];
            } else if (whole == 3) {
                for (int x = 0; x < kFrameWidth; x++)
                    row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = palette[src[x]];
            } else if (whole > 3) {
                for (int x = 0; x < kFrameWidth; x++) std::fill_n(row + whole * x, whole, palette[src[x]]);
            } else {
                for (int x = 0; x < fw; x++) row[x] = palette[src[column[x]]];
            }
        }
        XShmPutImage(display, win, gc, image, x0, y0, x0, y0, fw, fh, True);
        buffer.busy = true;
        XFlush(display);
        next.tv_nsec += 1000000000 / 60;
        if (next.tv_nsec >= 1000000000) {
            next.tv_nsec -= 1000000000;
            next.tv_sec++;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    while (buffers[0].busy || buffers[1].busy) takeEvents(true);
    double used = CpuMicroseconds() - start;
    std::printf("%.1f us a frame over %d frames\n", shown ? used / shown : 0.0, shown);
    for (Buffer& b : buffers) {
        XShmDetach(display, &b.shm);
        shmdt(b.shm.shmaddr);
    }
    XCloseDisplay(display);
    return 0;
}
