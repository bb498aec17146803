// sdl_text_x11.cpp -- typed text's input method on X11, opened when the program first asks for text
// rather than while the video starts.
//
// SDL opens Xlib's input method as its video starts, whatever the program will do: in a UTF-8
// locale that reads the locale's whole Compose table (half a megabyte of text, about 5 ms), before
// the first frame of a game that may never take text at all. So SDL is given, for its start only,
// input-method modifiers that name no input method: its own opening fails at once, and it reads
// keys without one, as it does wherever no input method can be had. When the program asks for
// text, the host opens the input method SDL would have opened, with the same locale and modifiers,
// and gives the window an input context of its own: Xlib's event filter (which SDL runs on every
// event) then takes the keys of a Compose or dead-key sequence, and hands back its result as a key
// press of key code 0, which SDL passes on as a window-system event and the host looks up here.
// Keys outside a sequence are SDL's text as before.
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/hosts/services.h"
#include "platform/support/program.h"
#include "platform/hosts/sdl/sdl_internal.h"

namespace {

// Names no input method: Xlib looks for an input-method server of that name, finds none, and the
// opening fails without reading the Compose table.
constexpr const char* kNoInputMethod = "@im=_none_while_starting";

// What the environment held while SDL's video started, put back after.
struct Held {
    bool held = false;
    bool hadModifiers = false;
    std::string modifiers;
    bool setModule = false;  // SDL_IM_MODULE was set here, to keep SDL's choice of a D-Bus one
} s_held;

// The host's own input method and the window's context in it; null until text is asked for.
struct Composer {
    void* xlib = nullptr;
    XIM im = nullptr;
    XIC ic = nullptr;
    ::Window window = 0;
    bool focused = false;
    bool failed = false;  // could not be had for this window: not tried again
} s_composer;

bool Names(const std::string& modifiers, const char* method) {
    return modifiers.find(method) != std::string::npos;
}

// The modifiers SDL opens its input method with: none (the locale's own Compose table) unless the
// player named an input-method server; an IBus or Fcitx there is SDL's through D-Bus instead.
const char* ModifiersForOpening() {
    const char* env = std::getenv("XMODIFIERS");
    if (!env) return "@im=none";
    std::string modifiers = env;
    if (Names(modifiers, "@im=ibus") || Names(modifiers, "@im=fcitx")) return "@im=none";
    return "";
}

template <typename Function>
Function Find(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

void Forget() {
    if (s_composer.xlib) dlclose(s_composer.xlib);
    s_composer = Composer();
}

}  // namespace

void HoldInputMethod() {
    if (s_held.held) return;
    const char* modifiers = std::getenv("XMODIFIERS");
    s_held.held = true;
    s_held.hadModifiers = modifiers != nullptr;
    s_held.modifiers = modifiers ? modifiers : "";
    // SDL chooses between IBus and Fcitx from XMODIFIERS as well, or from SDL_IM_MODULE first.
    s_held.setModule = false;
    if (!std::getenv("SDL_IM_MODULE") && Names(s_held.modifiers, "@im=fcitx")) {
        setenv("SDL_IM_MODULE", "fcitx", 1);
        s_held.setModule = true;
    }
    setenv("XMODIFIERS", kNoInputMethod, 1);
}

void ReleaseInputMethod() {
    if (!s_held.held) return;
    if (s_held.hadModifiers)
        setenv("XMODIFIERS", s_held.modifiers.c_str(), 1);
    else
        unsetenv("XMODIFIERS");
    if (s_held.setModule) unsetenv("SDL_IM_MODULE");
    s_held = Held();
}

void StartComposing() {
    SDL_Window* window = g_sdl.window;
    if (!window) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    if (s_composer.window != info.info.x11.window) EndComposing();
    if (s_composer.failed) return;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    if (s_composer.ic) {
        if (!s_composer.focused) Find<void (*)(XIC)>(s_composer.xlib, "XSetICFocus")(s_composer.ic);
        s_composer.focused = true;
        return;
    }
    s_composer.window = info.info.x11.window;
    s_composer.failed = true;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    s_composer.xlib = xlib;
    auto setModifiers = Find<char* (*)(const char*)>(xlib, "XSetLocaleModifiers");
    auto openIm = Find<XIM (*)(Display*, void*, char*, char*)>(xlib, "XOpenIM");
    auto createIc = Find<XIC (*)(XIM, ...)>(xlib, "XCreateIC");
    auto focus = Find<void (*)(XIC)>(xlib, "XSetICFocus");
    if (!setModifiers || !openIm || !createIc || !focus || !Find<void*>(xlib, "Xutf8LookupString")) return;
    // The locale is the player's while the input method opens, as SDL has it, and the program's after.
    const char* was = std::setlocale(LC_ALL, nullptr);
    std::string program = was ? was : "C";
    const char* wasModifiers = setModifiers(nullptr);
    std::string programModifiers = wasModifiers ? wasModifiers : "";
    std::setlocale(LC_ALL, "");
    setModifiers(ModifiersForOpening());
    std::string name = PlatformProgramName();
    s_composer.im = openIm(info.info.x11.display, nullptr, &name[0], &name[0]);
    std::setlocale(LC_ALL, program.c_str());
    setModifiers(programModifiers.c_str());
    if (!s_composer.im) return;
    s_composer.ic = createIc(s_composer.im, XNInputStyle, (long)(XIMPreeditNothing | XIMStatusNothing),
                             XNClientWindow, s_composer.window, XNFocusWindow, s_composer.window, nullptr);
    if (!s_composer.ic) return;
    focus(s_composer.ic);
    s_composer.focused = true;
    s_composer.failed = false;
}

void StopComposing() {
    if (s_composer.ic && s_composer.focused)
        Find<void (*)(XIC)>(s_composer.xlib, "XUnsetICFocus")(s_composer.ic);
    s_composer.focused = false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_EventState(SDL_SYSWMEVENT, SDL_IGNORE);
}

void EndComposing() {
    StopComposing();
    if (s_composer.ic) Find<void (*)(XIC)>(s_composer.xlib, "XDestroyIC")(s_composer.ic);
    if (s_composer.im) Find<int (*)(XIM)>(s_composer.xlib, "XCloseIM")(s_composer.im);
    Forget();
}

bool HandleComposedText(const SDL_Event& event) {
    const SDL_SysWMmsg* message = event.syswm.msg;
    if (!message || message->subsystem != SDL_SYSWM_X11 || !s_composer.ic || !g_sdl.takesText) return false;
    XEvent xevent = message->msg.x11.event;
    // The result of a sequence comes back as a key press without a key; SDL has made every other
    // key's text already.
    if (xevent.type != KeyPress || xevent.xkey.keycode != 0 || xevent.xkey.window != s_composer.window)
        return false;
    using Lookup = int (*)(XIC, XKeyPressedEvent*, char*, int, KeySym*, Status*);
    auto lookup = Find<Lookup>(s_composer.xlib, "Xutf8LookupString");
    char text[64];
    KeySym keysym = 0;
    Status status = 0;
    int length = lookup(s_composer.ic, &xevent.xkey, text, (int)sizeof text - 1, &keysym, &status);
    if (length <= 0 || (status != XLookupChars && status != XLookupBoth)) return false;
    text[length] = '\0';
    PlatformPostText(text);
    return true;
}
