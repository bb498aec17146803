// sdl_box_width.cpp -- a box as wide as its title. SDL's X11 box is as wide as its text and its
// button (at least 200 pixels): a title longer than "Game Failed." is then cut by the window
// manager ("Couldn...itmap"), and the box says nothing. The box is widened the one way SDL offers:
// spaces after the text, which SDL measures and nobody reads, enough for the title to fit in the
// title bar with the window manager's buttons beside it.
#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/hosts/sdl/sdl_internal.h"

namespace {

// The fonts SDL's box draws its text in: a font of the 120 size in Unicode where the locale is
// UTF-8, in Latin-1 elsewhere; "fixed", the server's own, for a server that has neither.
const char* const kUnicodeBoxFont = "-*-*-medium-r-normal--*-120-*-*-*-*-iso10646-1";
const char* const kLatinBoxFont = "-*-*-medium-r-normal--0-120-*-*-p-0-iso8859-1";

// Whether the box's process, which takes its locale from the environment, writes UTF-8.
bool Utf8Locale() {
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        locale = std::getenv(name);
        if (locale && *locale) break;
    }
    if (!locale) return false;
    std::string lower(locale);
    for (char& c : lower) c = (char)std::tolower((unsigned char)c);
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

// A window manager's title is often bold and larger than the box's text, and shares the bar with
// an icon and three buttons: room for both, in the box's pixels.
constexpr double kTitleFontAllowance = 1.2;
constexpr int kTitleBarButtons = 100;
constexpr int kWidestBox = 1600;

struct Xlib {
    Display* (*openDisplay)(const char*) = nullptr;
    int (*closeDisplay)(Display*) = nullptr;
    XFontStruct* (*loadQueryFont)(Display*, const char*) = nullptr;
    int (*freeFont)(Display*, XFontStruct*) = nullptr;
    int (*textWidth)(XFontStruct*, const char*, int) = nullptr;
};

// Xlib as SDL's X11 driver loaded it: nothing when the driver is another, or Xlib is not there.
bool LoadXlib(Xlib* x) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return false;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return false;
    x->openDisplay = reinterpret_cast<decltype(x->openDisplay)>(dlsym(xlib, "XOpenDisplay"));
    x->closeDisplay = reinterpret_cast<decltype(x->closeDisplay)>(dlsym(xlib, "XCloseDisplay"));
    x->loadQueryFont = reinterpret_cast<decltype(x->loadQueryFont)>(dlsym(xlib, "XLoadQueryFont"));
    x->freeFont = reinterpret_cast<decltype(x->freeFont)>(dlsym(xlib, "XFreeFont"));
    x->textWidth = reinterpret_cast<decltype(x->textWidth)>(dlsym(xlib, "XTextWidth"));
    return x->openDisplay && x->closeDisplay && x->loadQueryFont && x->freeFont && x->textWidth;
}

}  // namespace

std::string BoxTextForTitle(const char* text, const char* title) {
    std::string widened = text ? text : "";
    Xlib x;
    if (!title || !LoadXlib(&x)) return widened;
    // A connection of the box's own: the window may not be open yet, and the box's process opens
    // one of its own as well.
    Display* display = x.openDisplay(nullptr);
    if (!display) return widened;
    XFontStruct* font = nullptr;
    for (const char* name : {Utf8Locale() ? kUnicodeBoxFont : kLatinBoxFont, "fixed"})
        if (!font) font = x.loadQueryFont(display, name);
    if (font) {
        // SDL places the text one line height in from either side; the last line gets the spaces.
        int lineHeight = font->ascent + font->descent + 2;
        size_t lastLine = widened.rfind('\n');
        lastLine = lastLine == std::string::npos ? 0 : lastLine + 1;
        int lastWidth = x.textWidth(font, widened.c_str() + lastLine, (int)(widened.size() - lastLine));
        int titleWidth = x.textWidth(font, title, (int)std::strlen(title));
        int space = std::max(1, x.textWidth(font, " ", 1));
        int wanted = std::min(kWidestBox, (int)(titleWidth * kTitleFontAllowance) + kTitleBarButtons);
        int room = wanted - 2 * lineHeight - lastWidth;
        if (room > 0) widened.append((size_t)((room + space - 1) / space), ' ');
        x.freeFont(display, font);
    }
    x.closeDisplay(display);
    return widened;
}
