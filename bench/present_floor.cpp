// present_floor.cpp -- the floor for the present path's cost: the least a program can do to show a
// 640 by 480 8-bit frame at 60 frames a second on X11. It expands the frame through its palette
// and scales it nearest-neighbour straight into an X shared-memory image covering the screen (or
// a window), letterboxed as the demo letterboxes, and puts the image; nothing else.
//
// usage: present_floor WIDTH HEIGHT SECONDS [window]
// Prints the CPU it used per frame (user and system, microseconds) and the frames shown.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

double CpuMicroseconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 + usage.ru_utime.tv_usec +
           usage.ru_stime.tv_usec;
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: present_floor WIDTH HEIGHT SECONDS [window]\n");
        return 2;
    }
    int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    double seconds = std::atof(argv[3]);
    bool window = argc > 4 && std::strcmp(argv[4], "window") == 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display || !XShmQueryExtension(display)) {
        std::fprintf(stderr, "present_floor: no X display with shared memory\n");
        return 1;
    }
    int screen = DefaultScreen(display);
    XSetWindowAttributes attributes = {};
    attributes.override_redirect = window ? False : True;
    attributes.background_pixel = BlackPixel(display, screen);
    Window win = XCreateWindow(display, RootWindow(display, screen), 0, 0, width, height, 0, CopyFromParent,
                               InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XStoreName(display, win, "present floor");
    XMapRaised(display, win);
    GC gc = XCreateGC(display, win, 0, nullptr);

    XShmSegmentInfo shm = {};
    XImage* image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                                    ZPixmap, nullptr, &shm, width, height);
    shm.shmid = shmget(IPC_PRIVATE, (size_t)image->bytes_per_line * height, IPC_CREAT | 0600);
    shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    shm.readOnly = False;
    XShmAttach(display, &shm);
    XSync(display, False);
    shmctl(shm.shmid, IPC_RMID, nullptr);

    // A frame and a palette of some variety; the bars are written once.
    std::vector<uint8_t> frame((size_t)kFrameWidth * kFrameHeight);
    for (size_t i = 0; i < frame.size(); i++) frame[i] = (uint8_t)((i * 2654435761u) >> 13);
    uint32_t palette[256];
    for (uint32_t i = 0; i < 256; i++) palette[i] = (i << 16) | ((255 - i) << 8) | (i * 7 & 255);
    std::memset(image->data, 0, (size_t)image->bytes_per_line * height);
    int x0, y0, fw, fh;
    Letterbox(width, height, &x0, &y0, &fw, &fh);
    std::vector<int> column((size_t)fw);
    for (int x = 0; x < fw; x++) column[x] = (int)((2 * (int64_t)x + 1) * kFrameWidth / (2 * (int64_t)fw));

    int frames = (int)(seconds * 60);
    timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    double start = CpuMicroseconds();
    for (int n = 0; n < frames; n++) {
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
            for (int x = 0; x < fw; x++) row[x] = palette[src[column[x]]];
        }
        XShmPutImage(display, win, gc, image, x0, y0, x0, y0, fw, fh, False);
        XSync(display, False);
        next.tv_nsec += 1000000000 / 60;
        if (next.tv_nsec >= 1000000000) {
            next.tv_nsec -= 1000000000;
            next.tv_sec++;
        }
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
    }
    double used = CpuMicroseconds() - start;
    std::printf("%.1f us a frame over %d frames\n", used / frames, frames);
    XShmDetach(display, &shm);
    shmdt(shm.shmaddr);
    XCloseDisplay(display);
    return 0;
}
