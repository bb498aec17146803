// sdl_x11.cpp -- what the SDL host asks the X server itself, through the Xlib SDL already has
// loaded: whether a window manager is there to answer a request for full screen.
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
