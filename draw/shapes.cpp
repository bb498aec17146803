// shapes.cpp -- lines, rectangle outlines and filled circles written into a locked surface, each
// clipped once to the target and the clip rectangle, and the overlap of two rectangles.
#include "draw/shapes.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "display/device.h"

namespace {

// The target's surface, locked, and the part of it a shape may touch, in inclusive bounds.
struct Canvas {
    IDirectDrawSurface* surface;
    unsigned char* memory;
    int64_t pitch;
    int64_t left, right, top, bottom;
    unsigned char colour;
};

// Locks the target's surface and works out the drawable part; false when nothing can be drawn (no
// target, a clip that misses it, a surface that cannot be locked or restored).
bool OpenCanvas(Image* target, const ClipRect* clip, int colour, Canvas* canvas) {
    if (!target || !target->surface) return false;
    canvas->left = 0;
    canvas->right = target->width - 1;
    canvas->top = 0;
    canvas->bottom = target->height - 1;
    if (clip) {
        if (clip->left > canvas->left) canvas->left = clip->left;
        if (clip->right < canvas->right) canvas->right = clip->right;
        if (clip->top > canvas->top) canvas->top = clip->top;
        if (clip->bottom < canvas->bottom) canvas->bottom = clip->bottom;
    }
    if (canvas->left > canvas->right || canvas->top > canvas->bottom) return false;
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = DDSURFACEDESC_SIZE;
    HRESULT result = target->surface->Lock(nullptr, &desc, DDLOCK_SURFACEMEMORYPTR | DDLOCK_WAIT, nullptr);
    // A lost surface comes back from its pixel block, then the lock is tried once more.
    if (result == DDERR_SURFACELOST && RestoreLostImage(target)) {
        std::memset(&desc, 0, sizeof desc);
        desc.dwSize = DDSURFACEDESC_SIZE;
        result = target->surface->Lock(nullptr, &desc, DDLOCK_SURFACEMEMORYPTR | DDLOCK_WAIT, nullptr);
    }
    if (result != DD_OK) return false;
    canvas->surface = target->surface;
    canvas->memory = static_cast<unsigned char*>(desc.lpSurface);
    canvas->pitch = desc.lPitch;
    canvas->colour = (unsigned char)colour;
    return true;
}

void CloseCanvas(Canvas* canvas) {
    canvas->surface->Unlock(nullptr);
}

// Row y from column x0 to x1 (x0 <= x1), cut to the canvas.
void Span(Canvas* canvas, int64_t y, int64_t x0, int64_t x1) {
    if (y < canvas->top || y > canvas->bottom) return;
    if (x0 < canvas->left) x0 = canvas->left;
    if (x1 > canvas->right) x1 = canvas->right;
    if (x0 > x1) return;
    std::memset(canvas->memory + y * canvas->pitch + x0, canvas->colour, (size_t)(x1 - x0 + 1));
}

// Column x from row y0 to y1 (y0 <= y1), cut to the canvas.
void Column(Canvas* canvas, int64_t x, int64_t y0, int64_t y1) {
    if (x < canvas->left || x > canvas->right) return;
    if (y0 < canvas->top) y0 = canvas->top;
    if (y1 > canvas->bottom) y1 = canvas->bottom;
    for (int64_t y = y0; y <= y1; ++y) canvas->memory[y * canvas->pitch + x] = canvas->colour;
}

// floor((2 * step * rise + run) / (2 * run)): how far the minor axis has moved after step steps
// along the major one, rounded to the nearest pixel. Steps and rises reach 2^32, so the product is
// split to stay inside 64 bits on every target (no 128-bit type on a 32-bit one).
int64_t MinorOffset(uint64_t step, uint64_t rise, uint64_t run) {
    const uint64_t divisor = 2 * run;
    const uint64_t high = 2 * step * (rise >> 16), low = 2 * step * (rise & 0xFFFF);
    return (int64_t)((high / divisor << 16) + ((high % divisor << 16) + low + run) / divisor);
}

}  // namespace

void DrawLine(Image* target, int x0, int y0, int x1, int y1, int colour, const ClipRect* clip) {
    Canvas canvas;
    if (!OpenCanvas(target, clip, colour, &canvas)) return;
    const int64_t dx = (int64_t)x1 - x0, dy = (int64_t)y1 - y0;
    const bool wide = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    // Walk the major axis, only over the steps that land inside the canvas on that axis.
    const int64_t majorStart = wide ? x0 : y0, minorStart = wide ? y0 : x0;
    const int64_t majorDelta = wide ? dx : dy, minorDelta = wide ? dy : dx;
    const int64_t run = majorDelta < 0 ? -majorDelta : majorDelta;
    const int64_t rise = minorDelta < 0 ? -minorDelta : minorDelta;
    const int64_t majorSign = majorDelta < 0 ? -1 : 1, minorSign = minorDelta < 0 ? -1 : 1;
    const int64_t low = wide ? canvas.left : canvas.top, high = wide ? canvas.right : canvas.bottom;
    int64_t first = majorSign > 0 ? low - majorStart : majorStart - high;
    int64_t last = majorSign > 0 ? high - majorStart : majorStart - low;
    if (first < 0) first = 0;
    if (last > run) last = run;
    for (int64_t step = first; step <= last; ++step) {
        int64_t major = majorStart + majorSign * step;
        int64_t minor = minorStart + (run == 0 ? 0 : minorSign * MinorOffset(step, rise, run));
        int64_t x = wide ? major : minor, y = wide ? minor : major;
        if (x >= canvas.left && x <= canvas.right && y >= canvas.top && y <= canvas.bottom)
            canvas.memory[y * canvas.pitch + x] = canvas.colour;
    }
    CloseCanvas(&canvas);
}

void DrawRectOutline(Image* target, const ClipRect& rect, int colour, const ClipRect* clip) {
    if (rect.right < rect.left || rect.bottom < rect.top) return;
    Canvas canvas;
    if (!OpenCanvas(target, clip, colour, &canvas)) return;
    Span(&canvas, rect.top, rect.left, rect.right);
    if (rect.bottom != rect.top) Span(&canvas, rect.bottom, rect.left, rect.right);
    if (rect.bottom - (int64_t)rect.top >= 2) {
        Column(&canvas, rect.left, (int64_t)rect.top + 1, (int64_t)rect.bottom - 1);
        if (rect.right != rect.left)
            Column(&canvas, rect.right, (int64_t)rect.top + 1, (int64_t)rect.bottom - 1);
    }
    CloseCanvas(&canvas);
}

void FillCircle(Image* target, int x, int y, int radius, int colour, const ClipRect* clip) {
    if (radius < 0) return;
    Canvas canvas;
    if (!OpenCanvas(target, clip, colour, &canvas)) return;
    const int64_t r = radius, rr = r * r;
    int64_t firstRow = (int64_t)y - r, lastRow = (int64_t)y + r;
    if (firstRow < canvas.top) firstRow = canvas.top;
    if (lastRow > canvas.bottom) lastRow = canvas.bottom;
    for (int64_t row = firstRow; row <= lastRow; ++row) {
        const int64_t dy = row - y, left = rr - dy * dy;
        // The largest half width whose square fits: the floating root, then made exact.
        int64_t half = (int64_t)std::sqrt((double)left);
        while (half * half > left) --half;
        while ((half + 1) * (half + 1) <= left) ++half;
        Span(&canvas, row, (int64_t)x - half, (int64_t)x + half);
    }
    CloseCanvas(&canvas);
}

bool RectsOverlap(const ClipRect& a, const ClipRect& b, ClipRect* overlap) {
    ClipRect shared{a.left > b.left ? a.left : b.left, a.right < b.right ? a.right : b.right,
                    a.top > b.top ? a.top : b.top, a.bottom < b.bottom ? a.bottom : b.bottom};
    if (shared.left > shared.right || shared.top > shared.bottom) return false;
    if (overlap) *overlap = shared;
    return true;
}
