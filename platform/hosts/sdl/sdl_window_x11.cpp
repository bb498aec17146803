// sdl_window_x11.cpp -- what the SDL host asks the X server itself, through the Xlib SDL already has
// loaded: whether a window manager is there to answer a request for full screen, and the window
// painted black by the server itself until the first frame.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include "platform/hosts/sdl/sdl_internal.h"

// Whether a window manager looks after the window's X server (one that says so on the root
// window), or the window is not on X11 at all.
bool WindowManaged(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return true;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetProperty = int (*)(Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    auto intern = reinterpret_cast<InternAtom>(dlsym(xlib, "XInternAtom"));
    auto get = reinterpret_cast<GetProperty>(dlsym(xlib, "XGetWindowProperty"));
    auto release = reinterpret_cast<Free>(dlsym(xlib, "XFree"));
    bool managed = true;
    if (intern && get && release) {
        Display* display = info.info.x11.display;
        Atom check = intern(display, "_NET_SUPPORTING_WM_CHECK", True);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        managed = check != 0 &&
                  get(display, RootWindow(display, DefaultScreen(display)), check, 0, 1, False,
                      AnyPropertyType, &type, &format, &items, &after, &data) == Success &&
                  items > 0;
        if (data) release(data);
    }
    dlclose(xlib);
    return managed;
}

bool PaintWindowBlack(SDL_Window* window, bool black) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return false;
    using SetPixel = int (*)(Display*, ::Window, unsigned long);
    using SetPixmap = int (*)(Display*, ::Window, Pixmap);
    using Clear = int (*)(Display*, ::Window);
    using Flush = int (*)(Display*);
    auto setPixel = reinterpret_cast<SetPixel>(dlsym(xlib, "XSetWindowBackground"));
    auto setPixmap = reinterpret_cast<SetPixmap>(dlsym(xlib, "XSetWindowBackgroundPixmap"));
    auto clear = reinterpret_cast<Clear>(dlsym(xlib, "XClearWindow"));
    auto flush = reinterpret_cast<Flush>(dlsym(xlib, "XFlush"));
    bool done = setPixel && setPixmap && clear && flush;
    if (done) {
        Display* display = info.info.x11.display;
        ::Window xwindow = info.info.x11.window;
        if (black) {
            setPixel(display, xwindow, BlackPixel(display, DefaultScreen(display)));
            clear(display, xwindow);
        } else {
            // Exposures leave the picture to the host again, rather than flash black first.
            setPixmap(display, xwindow, None);
        }
        flush(display);
    }
    dlclose(xlib);
    return done;
}
