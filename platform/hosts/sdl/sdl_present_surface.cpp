// sdl_present_surface.cpp -- the surface present path, for machines whose GL runs on the CPU: the frame
// expanded through its palette and scaled nearest-neighbour straight into the window's own
// surface (shared memory on X11) in one pass, in the surface's own pixel format. The letterbox
// bars are written only when the display does not show them already (sdl_present_letterbox.h),
// and each frame is sent as the picture's whole rows.
#include <SDL.h>

#include <cstdio>

#include "platform/hosts/services.h"
#include "platform/hosts/sdl/sdl_internal.h"
#include "platform/support/program.h"

namespace {

SurfaceState& S() {
    return g_sdl.surface;
}

// The surface's words for the palette: the ARGB table itself where the surface is ARGB or XRGB
// (the display ignores the X byte), else the table rebuilt in its order.
const uint32_t* Table(const SDL_Surface* surface, const uint32_t* argb, bool changed) {
    Uint32 format = surface->format->format;
    S().ownTable = format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888;
    if (!S().ownTable) return argb;
    if (changed)
        for (int i = 0; i < 256; i++)
            S().table[i] =
                SDL_MapRGB(surface->format, (Uint8)(argb[i] >> 16), (Uint8)(argb[i] >> 8), (Uint8)argb[i]);
    return S().table;
}

// The window's surface now, or null (said once) when there is none to be had.
SDL_Surface* Surface() {
    SDL_Surface* surface = SDL_GetWindowSurface(g_sdl.window);
    if (!surface || surface->format->BytesPerPixel != 4) {
        if (!S().failed)
            std::fprintf(stderr, "%s: the window's surface %s\n", PlatformProgramName(),
                         surface ? "is not 32 bits a pixel" : SDL_GetError());
        S().failed = true;
        return nullptr;
    }
    S().failed = false;
    if (surface != S().surface) {
        S().surface = surface;
        S().held = Letterbox::Unknown;
    }
    return surface;
}

// The rows of target from y, height of them.
PixelTarget RowsOf(const PixelTarget& target, int y, int height) {
    return PixelTarget{target.pixels + (size_t)y * target.pitch, target.pitch, target.width, height};
}

// What a frame or a redraw does: where the frame goes, through which table, and the letterbox's step.
struct Step {
    FitRect fit;
    const uint32_t* table = nullptr;
    LetterboxStep letterbox;
};

// Plans a frame of the size S() notes, with its ARGB palette, into the surface (redraw: the whole
// window again).
Step Plan(SDL_Surface* surface, const uint32_t* argb, bool paletteChanged, bool redraw) {
    SurfaceState& s = S();
    Step step;
    step.fit = FitFrame(surface->w, surface->h, s.frameWidth, s.frameHeight, ScaleMode());
    if (step.fit != s.plan.fit) s.held = Letterbox::Unknown;
    PlanScale(&s.plan, s.frameWidth, s.frameHeight, step.fit);
    step.table = Table(surface, argb, paletteChanged || s.held == Letterbox::Unknown);
    if (step.table[0] != s.barColour) s.held = Letterbox::Unknown;
    // A window the X server painted black needs no black bars of ours until it is redrawn.
    if (s.held == Letterbox::Unknown && g_sdl.blackByServer && (argb[0] & 0xFFFFFFu) == 0)
        s.held = Letterbox::Black;
    if (step.fit.width <= 0 || step.fit.height <= 0) s.held = Letterbox::Unknown;
    step.letterbox = PlanLetterbox(s.held, redraw);
    if (step.fit.width <= 0 || step.fit.height <= 0) step.letterbox.send = LetterboxSend::Window;
    s.barColour = step.table[0];
    return step;
}

// Writes the frame (pitch bytes a row) into the surface as step says, and the letterbox's part;
// false when the surface could not be locked.
bool Draw(SDL_Surface* surface, const uint8_t* pixels, int pitch, const Step& step) {
    SurfaceState& s = S();
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const FitRect& fit = step.fit;
    PixelTarget target{static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h};
    if (step.letterbox.fillWhole)
        FillBars(target, fit, step.table[0]);
    else if (step.letterbox.fillSides)
        FillBars(RowsOf(target, fit.y, fit.height), FitRect{fit.x, 0, fit.width, fit.height}, step.table[0]);
    s.held = step.letterbox.after;
    if (fit.width > 0 && fit.height > 0) ScaleFrame(pixels, pitch, step.table, s.plan, target);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

// Sends what the step said of the surface to the display.
void Send(SDL_Surface* surface, LetterboxSend send) {
    const FitRect& fit = S().plan.fit;
    SDL_Rect rect = {0, fit.y, surface->w, fit.height};
    if (send == LetterboxSend::Picture) rect = {fit.x, fit.y, fit.width, fit.height};
    if (send == LetterboxSend::Window)
        SDL_UpdateWindowSurface(g_sdl.window);
    else
        SDL_UpdateWindowSurfaceRects(g_sdl.window, &rect, 1);
}

}  // namespace

// SDL would otherwise put a window's surface in a GL texture of its own renderer: the cost this
// path is here to avoid.
bool OpenSurface() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    S() = SurfaceState();
    return Surface() != nullptr;
}

void CloseSurface() {
    XshmClose();
    S() = SurfaceState();
}

void SurfaceShowAgain() {
    // The picture is drawn again from the frame the display holds, the primary surface, rather
    // than from a copy of every frame kept here.
    ShownFrame shown;
    bool frame = PlatformShownFrame(&shown);
    // Before the first frame the X server paints the window black itself.
    if (!frame && g_sdl.blackByServer) return;
    SDL_Surface* surface = Surface();
    if (!surface) return;
    if (frame) {
        S().frameWidth = shown.width;
        S().frameHeight = shown.height;
        if (!Draw(surface, shown.pixels, shown.pitch, Plan(surface, shown.palette->argb, false, true)))
            return;
    } else if (S().held != Letterbox::Whole) {
        // Before the first frame: black, rather than whatever the window held.
        PixelTarget target{static_cast<uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h};
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        FillBars(target, FitRect{}, SDL_MapRGB(surface->format, 0, 0, 0));
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    SDL_UpdateWindowSurface(g_sdl.window);
}

void SurfacePresent(const uint8_t* pixels, int pitch, int width, int height, const HostPalette& palette) {
    SDL_Surface* surface = Surface();
    if (!surface) return;
    SurfaceState& s = S();
    s.frameWidth = width;
    s.frameHeight = height;
    Step step = Plan(surface, palette.argb, palette.changed, false);
    // Where the display shows the bars already, frames go through the host's own put where it can
    // be had, the picture alone: the window's surface is then written only for a redraw.
    bool own = step.letterbox.send != LetterboxSend::Window && !s.ownTable && XshmReady(g_sdl.window) &&
               XshmPresent(pixels, pitch, step.table, step.fit);
    if (g_sdl.blackByServer) {
        PaintWindowBlack(g_sdl.window, false);
        g_sdl.blackByServer = false;
    }
    if (own) {
        s.held = s.held == Letterbox::Whole ? Letterbox::Whole : Letterbox::OnServer;
        return;
    }
    bool drawn = Draw(surface, pixels, pitch, step);
    PaceAndShow(ShowWaits::ForNothing, [&] {
        if (drawn) Send(surface, step.letterbox.send);
    });
}
