// present_floor.cpp -- the floor for the present path's cost: the least a program can do to show the
// demo's scene at 60 frames a second on X11. Each frame it reads its keys, draws the scene as the
// demo does (the sea scrolling, the ship colour-keyed where the arrow keys steer it, a keyed band
// scrolling across the top), expands the 640 by 480 frame through its palette and scales it
// nearest-neighbour straight into one of two X shared-memory images covering the screen (or a
// window), letterboxed as the demo letterboxes (at a whole multiple, one lookup for each frame pixel's
// run of screen columns; a repeated row copied), and puts it. Two images and the server's completion
// events let a frame be drawn while the last is still being put, with no round trip per frame.
//
// usage: present_floor WIDTH HEIGHT SECONDS [window|full] [DATA] [unpaced]
// DATA is the demo's data folder (ship.bmp, sea.bmp); without it the scene is drawn from patterns.
// Prints the CPU it used per frame shown (user and system, microseconds) and the frames shown.
// Unpaced, it makes the same SECONDS * 60 frames but draws and puts each as soon as one of its two
// images is free again, and prints its frames a second too: the most the X server lets a program
// show, beside which a timedemo's rate is read (over as many frames as the timedemo's).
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

struct Options {
    int width = 0, height = 0;
    double seconds = 0;
    bool window = false;
    bool unpaced = false;
    const char* data = nullptr;  // the demo's data folder, or none for patterns
};

// The command line read, or a message and the status to end with.
bool ParseOptions(int argc, char** argv, Options* options, int* status) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: present_floor WIDTH HEIGHT SECONDS [window|full] [DATA] [unpaced]\n");
        *status = 2;
        return false;
    }
    options->width = std::atoi(argv[1]);
    options->height = std::atoi(argv[2]);
    options->seconds = std::atof(argv[3]);
    options->window = argc > 4 && std::strcmp(argv[4], "window") == 0;
    if (options->width < 1 || options->height < 1 || options->width > 16384 || options->height > 16384 ||
        !(options->seconds > 0)) {
        std::fprintf(stderr, "present_floor: a size of 1 to 16384 and a time above 0 are needed\n");
        *status = 2;
        return false;
    }
    options->data = argc > 5 && argv[5][0] ? argv[5] : nullptr;
    options->unpaced = argc > 6 && std::strcmp(argv[6], "unpaced") == 0;
    return true;
}

// The scene's pictures and where each stands.
struct Scene {
    Picture sea, ship, band;
    int shipX = 10, shipY = 10, seaOffset = 0, bandOffset = 0;
};

bool LoadScene(const char* data, Scene* scene) {
    if (data) {
        std::string folder = data;
        if (!LoadBmp(folder + "/sea.bmp", &scene->sea) || !LoadBmp(folder + "/ship.bmp", &scene->ship)) {
            std::fprintf(stderr, "present_floor: no 8-bit sea.bmp and ship.bmp in %s\n", data);
            return false;
        }
    } else {
        Pattern(&scene->sea, kFrameWidth, kFrameHeight, 0);
        Pattern(&scene->ship, 128, 290, 7);
    }
    Pattern(&scene->band, kFrameWidth, 24, 3);
    for (size_t i = 0; i < scene->band.pixels.size(); i += 3) scene->band.pixels[i] = 0;
    return true;
}

// One frame of the scene, as the demo draws it, then each picture moved on.
void DrawScene(Scene& scene, std::vector<uint8_t>& frame) {
    Draw(frame, scene.sea, 0, scene.seaOffset, false);
    Draw(frame, scene.sea, 0, scene.seaOffset - kFrameHeight, false);
    scene.seaOffset = (scene.seaOffset + 1) % kFrameHeight;
    Draw(frame, scene.ship, scene.shipX, scene.shipY, true);
    Draw(frame, scene.band, scene.bandOffset, 0, true);
    Draw(frame, scene.band, scene.bandOffset - kFrameWidth, 0, true);
    scene.bandOffset = (scene.bandOffset + kFrameWidth - 1) % kFrameWidth;
}

// The window, its two shared-memory images and the state of their puts and of the arrow keys.
struct Output {
    Display* display = nullptr;
    Window win = 0;
    GC gc = nullptr;
    int completion = 0;
    KeyCode left = 0, right = 0;
    Buffer buffers[2];
    bool leftDown = false, rightDown = false;
    int shown = 0;
};

bool OpenOutput(const Options& options, Output* s) {
    s->display = XOpenDisplay(nullptr);
    if (!s->display || !XShmQueryExtension(s->display)) {
        std::fprintf(stderr, "present_floor: no X display with shared memory\n");
        return false;
    }
    Display* display = s->display;
    s->completion = XShmGetEventBase(display) + ShmCompletion;
    int screen = DefaultScreen(display);
    XSetWindowAttributes attributes = {};
    attributes.override_redirect = options.window ? False : True;
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.event_mask = KeyPressMask | KeyReleaseMask;
    s->win = XCreateWindow(display, RootWindow(display, screen), 0, 0, options.width, options.height, 0,
                           CopyFromParent, InputOutput, CopyFromParent,
                           CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
    XStoreName(display, s->win, "present floor");
    XMapRaised(display, s->win);
    XSync(display, False);
    XSetInputFocus(display, s->win, RevertToParent, CurrentTime);
    s->gc = XCreateGC(display, s->win, 0, nullptr);
    s->left = XKeysymToKeycode(display, XK_Left);
    s->right = XKeysymToKeycode(display, XK_Right);

    for (Buffer& b : s->buffers) {
        b.image = XShmCreateImage(display, DefaultVisual(display, screen), DefaultDepth(display, screen),
                                  ZPixmap, nullptr, &b.shm, options.width, options.height);
        b.shm.shmid = shmget(IPC_PRIVATE, (size_t)b.image->bytes_per_line * options.height, IPC_CREAT | 0600);
        b.shm.shmaddr = b.image->data = static_cast<char*>(shmat(b.shm.shmid, nullptr, 0));
        b.shm.readOnly = False;
        XShmAttach(display, &b.shm);
        std::memset(b.image->data, 0, (size_t)b.image->bytes_per_line * options.height);
    }
    XSync(display, False);
    for (Buffer& b : s->buffers) shmctl(b.shm.shmid, IPC_RMID, nullptr);
    return true;
}

// Takes the waiting events: keys, and the completions of puts; with wait, until a put completes.
void TakeEvents(Output& s, bool wait) {
    while (XPending(s.display) || wait) {
        XEvent event;
        XNextEvent(s.display, &event);
        if (event.type == KeyPress || event.type == KeyRelease) {
            bool down = event.type == KeyPress;
            if (event.xkey.keycode == s.left) s.leftDown = down;
            if (event.xkey.keycode == s.right) s.rightDown = down;
        } else if (event.type == s.completion) {
            auto& done = reinterpret_cast<XShmCompletionEvent&>(event);
            for (Buffer& b : s.buffers)
                if (b.shm.shmseg == done.shmseg && b.busy) {
                    b.busy = false;
                    s.shown++;
                    wait = false;
                }
        }
    }
}

void CloseOutput(Output& s) {
    for (Buffer& b : s.buffers) {
        XShmDetach(s.display, &b.shm);
        shmdt(b.shm.shmaddr);
    }
    XCloseDisplay(s.display);
}

// Where the frame lands on the screen, and how its columns are found there.
struct Scaling {
    int x0 = 0, y0 = 0, fw = 0, fh = 0;
    // A whole multiple writes each frame pixel's lookup that many times; any other scale takes each
    // screen column's source from a table, which costs less than a run of varying length would.
    std::vector<int> column;
    int whole = 0;
};

Scaling MakeScaling(int width, int height) {
    Scaling s;
    Letterbox(width, height, &s.x0, &s.y0, &s.fw, &s.fh);
    s.column.resize((size_t)s.fw);
    for (int x = 0; x < s.fw; x++)
        s.column[x] = (int)((2 * (int64_t)x + 1) * kFrameWidth / (2 * (int64_t)s.fw));
    s.whole = s.fw % kFrameWidth == 0 ? s.fw / kFrameWidth : 0;
    return s;
}

// The frame expanded through the palette and scaled nearest-neighbour into the image; a row whose
// source is the last row's is copied.
void Expand(const std::vector<uint8_t>& frame, const uint32_t* palette, const Scaling& s, XImage* image) {
    int lastSource = -1;
    const int whole = s.whole, fw = s.fw;
    for (int y = 0; y < s.fh; y++) {
        int source = (int)((2 * (int64_t)y + 1) * kFrameHeight / (2 * (int64_t)s.fh));
        uint32_t* row =
            reinterpret_cast<uint32_t*>(image->data + (size_t)(s.y0 + y) * image->bytes_per_line) + s.x0;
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
            for (int x = 0; x < fw; x++) row[x] = palette[src[s.column[x]]];
        }
    }
}

double WallSeconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

// Sleeps to the next sixtieth of a second on the timeline that next holds.
void WaitForNextFrame(timespec& next) {
    next.tv_nsec += 1000000000 / 60;
    if (next.tv_nsec >= 1000000000) {
        next.tv_nsec -= 1000000000;
        next.tv_sec++;
    }
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int status = 0;
    if (!ParseOptions(argc, argv, &options, &status)) return status;
    Scene scene;
    if (!LoadScene(options.data, &scene)) return 1;
    Output output;
    if (!OpenOutput(options, &output)) return 1;
    Scaling scaling = MakeScaling(options.width, options.height);
    std::vector<uint8_t> frame((size_t)kFrameWidth * kFrameHeight);

    int frames = (int)(options.seconds * 60);
    timespec next;
    clock_gettime(CLOCK_MONOTONIC, &next);
    double start = CpuMicroseconds();
    double began = WallSeconds();
    for (int n = 0; n < frames; n++) {
        Buffer& buffer = output.buffers[n & 1];
        TakeEvents(output, false);
        while (buffer.busy) TakeEvents(output, true);
        if (output.leftDown) scene.shipX -= 2;
        if (output.rightDown) scene.shipX += 2;
        DrawScene(scene, frame);
        Expand(frame, scene.ship.palette, scaling, buffer.image);
        XShmPutImage(output.display, output.win, output.gc, buffer.image, scaling.x0, scaling.y0, scaling.x0,
                     scaling.y0, scaling.fw, scaling.fh, True);
        buffer.busy = true;
        XFlush(output.display);
        if (!options.unpaced) WaitForNextFrame(next);
    }
    while (output.buffers[0].busy || output.buffers[1].busy) TakeEvents(output, true);
    double used = CpuMicroseconds() - start;
    double wall = WallSeconds() - began;
    std::printf("%.1f us a frame over %d frames, %.1f frames a second\n",
                output.shown ? used / output.shown : 0.0, output.shown, wall > 0 ? output.shown / wall : 0.0);
    CloseOutput(output);
    return 0;
}
