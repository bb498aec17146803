// key_time.cpp -- how long a key takes to reach the picture: presses an arrow key through XTest and
// polls the screen every 0.2 ms for the ship's edge to move, again and again, at random moments
// against the program's frames. The ship is found by its colours that the sea has not (from the
// program's ship.bmp and sea.bmp); the left edge of those in a band across the ship's middle is
// its edge. Right and Left take turns, so the ship stays where it was. The program must already
// show the running scene full screen and have the keyboard.
//
// usage: key_time DATA PRESSES
// Prints "<presses measured> <presses the picture never showed> <ms> <ms>...", the time of each press
// measured, for the caller to summarise (bench/support/summary.awk).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/support/bmp.h"

namespace {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

double Milliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// The colours (0xRRGGBB) that an 8-bit BMP's pixels use, colour 0 left out when keyed; false when
// the file is not one.
bool BmpColours(const std::string& path, bool keyed, std::unordered_set<uint32_t>* colours) {
    BmpPicture picture;
    if (!LoadBmp(path, &picture)) return false;
    for (uint8_t index : picture.pixels)
        if (!keyed || index != 0) colours->insert(picture.palette[index]);
    return true;
}

struct Watch {
    Display* display = nullptr;
    XShmSegmentInfo shm = {};
    XImage* image = nullptr;  // the band polled: the whole width, some rows
    int top = 0;              // the band's first row on the screen
    std::unordered_set<uint32_t> ship;
};

// The leftmost column of the ship's own colours in every eighth row of the band, -1 when none.
int ShipEdge(Watch& screen) {
    if (!XShmGetImage(screen.display, DefaultRootWindow(screen.display), screen.image, 0, screen.top,
                      AllPlanes))
        return -1;
    int edge = -1;
    for (int y = 0; y < screen.image->height; y += 8) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(screen.image->data + y * screen.image->bytes_per_line);
        int limit = edge < 0 ? screen.image->width : edge;
        for (int x = 0; x < limit; x++)
            if (screen.ship.count(row[x] & 0xFFFFFF)) {
                edge = x;
                break;
            }
    }
    return edge;
}

// Opens the display and the band of the screen polled (rows 120 to 200 of the letterboxed frame,
// the whole width); false with a line when the display has no shared memory or XTest.
bool OpenWatch(Watch& screen) {
    screen.display = XOpenDisplay(nullptr);
    int event, error, major, minor;
    if (!screen.display || !XShmQueryExtension(screen.display) ||
        !XTestQueryExtension(screen.display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "key_time: no X display with shared memory and XTest\n");
        return false;
    }
    Display* display = screen.display;
    int s = DefaultScreen(display);
    int width = DisplayWidth(display, s), height = DisplayHeight(display, s);
    // The ship starts 10 to 300 rows down the 640 by 480 frame: the band is rows 120 to 200 of it,
    // on a frame letterboxed to the screen's height or less.
    int frameHeight = std::min(height, width * kFrameHeight / kFrameWidth);
    int whole = std::min(width / kFrameWidth, height / kFrameHeight);
    if (whole >= 2) frameHeight = kFrameHeight * whole;
    screen.top = (height - frameHeight) / 2 + frameHeight * 120 / kFrameHeight;
    int rows = frameHeight * 80 / kFrameHeight;
    screen.image = XShmCreateImage(display, DefaultVisual(display, s), DefaultDepth(display, s), ZPixmap,
                                   nullptr, &screen.shm, width, rows);
    screen.shm.shmid = shmget(IPC_PRIVATE, (size_t)screen.image->bytes_per_line * rows, IPC_CREAT | 0600);
    screen.shm.shmaddr = screen.image->data = static_cast<char*>(shmat(screen.shm.shmid, nullptr, 0));
    XShmAttach(display, &screen.shm);
    XSync(display, False);
    shmctl(screen.shm.shmid, IPC_RMID, nullptr);
    return true;
}

// One press of key, released once the ship's edge has moved or after 500 ms: 1 with *wait the
// milliseconds from the press to the picture that showed it, 0 when none did, -1 (with a line)
// when no ship is on the screen to watch.
int TimePress(Watch& screen, KeyCode key, double* wait) {
    int before = ShipEdge(screen);
    if (before < 0) {
        std::fprintf(stderr, "key_time: no ship on the screen\n");
        return -1;
    }
    XTestFakeKeyEvent(screen.display, key, True, CurrentTime);
    XFlush(screen.display);
    double pressed = Milliseconds(), shown = 0;
    while (Milliseconds() - pressed < 500) {
        int edge = ShipEdge(screen);
        if (edge >= 0 && edge != before) {
            shown = Milliseconds();
            break;
        }
        usleep(200);
    }
    XTestFakeKeyEvent(screen.display, key, False, CurrentTime);
    XFlush(screen.display);
    *wait = shown - pressed;
    return shown ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    int presses = argc > 2 ? std::atoi(argv[2]) : 0;
    if (argc < 3 || presses < 1) {
        std::fprintf(stderr, "usage: key_time DATA PRESSES\n");
        return 2;
    }
    Watch screen;
    std::unordered_set<uint32_t> sea;
    std::string data = argv[1];
    if (!BmpColours(data + "/ship.bmp", true, &screen.ship) || !BmpColours(data + "/sea.bmp", false, &sea)) {
        std::fprintf(stderr, "key_time: no 8-bit ship.bmp and sea.bmp in %s\n", argv[1]);
        return 1;
    }
    for (uint32_t colour : sea) screen.ship.erase(colour);
    if (!OpenWatch(screen)) return 1;
    Display* display = screen.display;

    KeyCode keys[2] = {XKeysymToKeycode(display, XK_Right), XKeysymToKeycode(display, XK_Left)};
    std::vector<double> waits;
    int missed = 0;
    srand((unsigned)time(nullptr));
    for (int i = 0; i < presses; i++) {
        // A random pause: the presses fall at every moment of the program's frames.
        usleep(60000 + rand() % 40000);
        double wait = 0;
        int seen = TimePress(screen, keys[i & 1], &wait);
        if (seen < 0) return 1;
        if (seen)
            waits.push_back(wait);
        else
            missed++;
    }
    std::printf("%d %d", (int)waits.size(), missed);
    for (double wait : waits) std::printf(" %.2f", wait);
    std::printf("\n");
    XShmDetach(display, &screen.shm);
    shmdt(screen.shm.shmaddr);
    XCloseDisplay(display);
    return 0;
}
