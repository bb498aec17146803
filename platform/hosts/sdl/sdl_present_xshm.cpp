// sdl_present_xshm.cpp -- the surface path's own put on X11: each frame is expanded into one of two
// shared-memory images of the picture's size (the letterbox is the X server's, painted by it or by
// a redraw of the whole window through SDL), and put with a request for a completion event, on a connection
// of the host's own to the same display, without a round trip: the X server copies one frame while the
// program makes the next, where SDL's update of the window's surface waits for the server (XSync) after every
// frame. An image is written only once the server said it is done with it. Xlib and its shared-memory
// extension are reached through the libraries SDL loads (dlopen), as the rest of the host's X11 calls are.
// Where any of it cannot be had (another video driver, a display on another machine, no MIT-SHM, a visual
// that is not 32-bit RGB, SEAGAME_XSHM=0) the frames go through SDL's own update instead.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/hosts/services.h"
#include "platform/hosts/sdl/sdl_internal.h"
#include "platform/support/program.h"

namespace {

// The Xlib and MIT-SHM calls used, looked up once.
struct XCalls {
    decltype(&XOpenDisplay) openDisplay = nullptr;
    decltype(&XCloseDisplay) closeDisplay = nullptr;
    decltype(&XGetWindowAttributes) windowAttributes = nullptr;
    decltype(&XCreateGC) createGC = nullptr;
    decltype(&XFreeGC) freeGC = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XEventsQueued) eventsQueued = nullptr;
    decltype(&XNextEvent) nextEvent = nullptr;
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;
    decltype(&XDisplayString) displayString = nullptr;
    decltype(&XShmQueryExtension) shmQuery = nullptr;
    decltype(&XShmGetEventBase) shmEventBase = nullptr;
    decltype(&XShmCreateImage) shmCreateImage = nullptr;
    decltype(&XShmAttach) shmAttach = nullptr;
    decltype(&XShmDetach) shmDetach = nullptr;
    decltype(&XShmPutImage) shmPutImage = nullptr;
};

void* Library(const char* name) {
    void* library = dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
    return library ? library : dlopen(name, RTLD_LAZY);
}

template <typename F>
bool Find(void* library, const char* name, F* call) {
    *call = reinterpret_cast<F>(dlsym(library, name));
    return *call != nullptr;
}

bool LoadCalls(XCalls* x) {
    void* xlib = Library("libX11.so.6");
    void* xext = Library("libXext.so.6");
    if (!xlib || !xext) return false;
    return Find(xlib, "XOpenDisplay", &x->openDisplay) && Find(xlib, "XCloseDisplay", &x->closeDisplay) &&
           Find(xlib, "XGetWindowAttributes", &x->windowAttributes) &&
           Find(xlib, "XCreateGC", &x->createGC) && Find(xlib, "XFreeGC", &x->freeGC) &&
           Find(xlib, "XFlush", &x->flush) && Find(xlib, "XSync", &x->sync) &&
           Find(xlib, "XEventsQueued", &x->eventsQueued) && Find(xlib, "XNextEvent", &x->nextEvent) &&
           Find(xlib, "XSetErrorHandler", &x->setErrorHandler) &&
           Find(xlib, "XDisplayString", &x->displayString) &&
           Find(xext, "XShmQueryExtension", &x->shmQuery) &&
           Find(xext, "XShmGetEventBase", &x->shmEventBase) &&
           Find(xext, "XShmCreateImage", &x->shmCreateImage) && Find(xext, "XShmAttach", &x->shmAttach) &&
           Find(xext, "XShmDetach", &x->shmDetach) && Find(xext, "XShmPutImage", &x->shmPutImage);
}

struct Buffer {
    XShmSegmentInfo segment = {};
    XImage* image = nullptr;
    bool busy = false;   // put, and its completion not yet come
    bool sides = false;  // its bars beside the picture hold sideColour
    uint32_t sideColour = 0;
};

struct XshmPut {
    XCalls x;
    bool tried = false;  // opening was tried: open says how it went
    bool open = false;
    Display* display = nullptr;
    ::Window window = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    int completion = 0;  // the completion event's type
    Buffer buffers[2];
    int next = 0;   // the buffer the next frame goes into
    int width = 0;  // the images' size: the window's width, the picture's height
    int height = 0;
    ScalePlan plan;  // the frame's place in an image: the picture's, from its top row
};

XshmPut s_put;

bool s_attachFailed = false;
int NoteAttachError(Display*, XErrorEvent*) {
    s_attachFailed = true;
    return 0;
}

// Reads the connection's events until buffer's completion has come (a put always gets one). What
// the server has sent already is read without waiting and without a poll first, which at the
// frame's pace is the completion, long come; the read waits only when nothing has come yet.
void WaitFor(Buffer& buffer) {
    while (buffer.busy) {
        s_put.x.eventsQueued(s_put.display, QueuedAfterReading);
        XEvent event;
        s_put.x.nextEvent(s_put.display, &event);
        if (event.type != s_put.completion) continue;
        auto* done = reinterpret_cast<XShmCompletionEvent*>(&event);
        for (Buffer& b : s_put.buffers)
            if (b.segment.shmseg == done->shmseg) b.busy = false;
    }
}

void FreeBuffers() {
    for (Buffer& b : s_put.buffers) WaitFor(b);
    for (Buffer& b : s_put.buffers) {
        if (!b.image) continue;
        s_put.x.shmDetach(s_put.display, &b.segment);
        b.image->data = nullptr;
        XDestroyImage(b.image);
        shmdt(b.segment.shmaddr);
        b = Buffer();
    }
    if (s_put.display) s_put.x.sync(s_put.display, False);
    s_put.width = s_put.height = 0;
}

// The buffer's image at the images' size; false (nothing left made) when the server refuses it.
bool MakeImage(Buffer& b) {
    XErrorHandler previous = s_put.x.setErrorHandler(NoteAttachError);
    s_attachFailed = false;
    bool made = false;
    b.image = s_put.x.shmCreateImage(s_put.display, s_put.visual, (unsigned)s_put.depth, ZPixmap, nullptr,
                                     &b.segment, (unsigned)s_put.width, (unsigned)s_put.height);
    if (b.image && b.image->bits_per_pixel == 32) {
        b.segment.shmid =
            shmget(IPC_PRIVATE, (size_t)b.image->bytes_per_line * s_put.height, IPC_CREAT | 0600);
        if (b.segment.shmid >= 0) {
            void* at = shmat(b.segment.shmid, nullptr, 0);
            // Marked for removal at once: the segment goes when both sides have let it go, however
            // the program ends.
            shmctl(b.segment.shmid, IPC_RMID, nullptr);
            if (at != reinterpret_cast<void*>(-1)) {
                b.segment.shmaddr = b.image->data = static_cast<char*>(at);
                b.segment.readOnly = True;
                s_put.x.shmAttach(s_put.display, &b.segment);
                s_put.x.sync(s_put.display, False);
                made = !s_attachFailed;
            }
        }
    }
    s_put.x.setErrorHandler(previous);
    if (made) return true;
    if (b.segment.shmaddr) shmdt(b.segment.shmaddr);
    if (b.image) {
        b.image->data = nullptr;
        XDestroyImage(b.image);
    }
    b = Buffer();
    return false;
}

// The host's own connection to SDL's window; false where this put cannot be had.
bool Open(SDL_Window* window) {
    const char* asked = std::getenv("SEAGAME_XSHM");
    if (asked && std::strcmp(asked, "0") == 0) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    if (!LoadCalls(&s_put.x)) return false;
    // Shared memory is the same machine's: a display reached over the network has none.
    const char* name = s_put.x.displayString(info.info.x11.display);
    if (!name || name[0] != ':') return false;
    s_put.display = s_put.x.openDisplay(name);
    if (!s_put.display) return false;
    XWindowAttributes attributes;
    if (!s_put.x.shmQuery(s_put.display) ||
        !s_put.x.windowAttributes(s_put.display, info.info.x11.window, &attributes) || !attributes.visual ||
        attributes.visual->red_mask != 0xFF0000 || attributes.visual->green_mask != 0xFF00 ||
        attributes.visual->blue_mask != 0xFF) {
        s_put.x.closeDisplay(s_put.display);
        s_put.display = nullptr;
        return false;
    }
    s_put.window = info.info.x11.window;
    s_put.visual = attributes.visual;
    s_put.depth = attributes.depth;
    s_put.gc = s_put.x.createGC(s_put.display, s_put.window, 0, nullptr);
    s_put.completion = s_put.x.shmEventBase(s_put.display) + ShmCompletion;
    return true;
}

}  // namespace

bool XshmReady(SDL_Window* window) {
    if (!s_put.tried) {
        s_put.tried = true;
        s_put.open = Open(window);
        if (g_sdl.verbose)
            std::fprintf(stderr, "%s: frames are put %s\n", PlatformProgramName(),
                         s_put.open ? "through MIT-SHM, two images and completion events"
                                    : "through SDL's update of the window's surface");
    }
    return s_put.open;
}

bool XshmPresent(const uint8_t* pixels, int pitch, const uint32_t* table, const FitRect& fit) {
    if (!s_put.open || fit.width <= 0 || fit.height <= 0) return false;
    if (s_put.width != fit.width || s_put.height != fit.height) {
        FreeBuffers();
        s_put.width = fit.width;
        s_put.height = fit.height;
    }
    // Only the image to be written is waited for: the other's completion is read when its turn
    // comes, so the connection is read once a frame.
    Buffer& b = s_put.buffers[s_put.next];
    WaitFor(b);
    if (!b.image && !MakeImage(b)) {
        // The server will not have it: SDL's update from now on, for this window.
        XshmClose();
        s_put.tried = true;
        return false;
    }
    PixelTarget target{reinterpret_cast<uint8_t*>(b.image->data), b.image->bytes_per_line, s_put.width,
                       s_put.height};
    PlanScale(&s_put.plan, g_sdl.surface.frameWidth, g_sdl.surface.frameHeight,
              FitRect{0, 0, fit.width, fit.height});
    ScaleFrame(pixels, pitch, table, s_put.plan, target);
    PaceAndShow(ShowWaits::ForNothing, [&] {
        s_put.x.shmPutImage(s_put.display, s_put.window, s_put.gc, b.image, 0, 0, fit.x, fit.y,
                            (unsigned)fit.width, (unsigned)fit.height, True);
        s_put.x.flush(s_put.display);
    });
    b.busy = true;
    s_put.next ^= 1;
    return true;
}

void XshmClose() {
    if (s_put.open) {
        FreeBuffers();
        s_put.x.freeGC(s_put.display, s_put.gc);
        s_put.x.closeDisplay(s_put.display);
    }
    s_put = XshmPut();
}
