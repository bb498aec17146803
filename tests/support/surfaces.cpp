// surfaces.cpp -- surface pixels through a lock, for surfaces.h.
#include "tests/support/surfaces.h"

#include <cstring>

namespace {

// The whole surface, locked; Unlock it when done.
struct Locked {
    uint8_t* first = nullptr;
    // pitch is the distance in bytes from one row to the next and can exceed width; the bytes
    // between are padding.
    int width = 0, height = 0, pitch = 0;
    uint8_t* Row(int y) const { return first + (ptrdiff_t)y * pitch; }
};

bool LockWhole(IDirectDrawSurface* surface, Locked* locked) {
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof desc);
    // DirectDraw checks dwSize to recognise the record, so it must be set before Lock.
    desc.dwSize = DDSURFACEDESC_SIZE;
    if (!surface || surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) return false;
    *locked = {static_cast<uint8_t*>(desc.lpSurface), (int)desc.dwWidth, (int)desc.dwHeight,
               (int)desc.lPitch};
    return true;
}

}  // namespace

std::vector<uint8_t> ReadSurfacePixels(IDirectDrawSurface* surface) {
    Locked s;
    if (!LockWhole(surface, &s)) return {};
    std::vector<uint8_t> out;
    out.reserve((size_t)s.width * s.height);
    // Copies width bytes per row and steps by pitch, which leaves the padding out.
    for (int y = 0; y < s.height; y++) out.insert(out.end(), s.Row(y), s.Row(y) + s.width);
    surface->Unlock(nullptr);
    return out;
}

bool WriteSurfacePixels(IDirectDrawSurface* surface, const std::vector<uint8_t>& pixels, int padding) {
    Locked s;
    if (!LockWhole(surface, &s)) return false;
    // On a size mismatch nothing is written, but the surface is still unlocked before false is
    // returned.
    bool fits = pixels.size() == (size_t)s.width * s.height;
    for (int y = 0; fits && y < s.height; y++) {
        std::memcpy(s.Row(y), &pixels[(size_t)y * s.width], (size_t)s.width);
        // A negative padding value leaves the bytes after each row untouched.
        if (padding >= 0) std::memset(s.Row(y) + s.width, padding, (size_t)(s.pitch - s.width));
    }
    surface->Unlock(nullptr);
    return fits;
}

std::vector<uint8_t> ReadSurfacePadding(IDirectDrawSurface* surface) {
    Locked s;
    if (!LockWhole(surface, &s)) return {};
    std::vector<uint8_t> out;
    // With a width of 5 and a pitch of 8, each row adds 3 bytes; with equal values the result is
    // empty, just as after a failed lock.
    for (int y = 0; y < s.height; y++) out.insert(out.end(), s.Row(y) + s.width, s.Row(y) + s.pitch);
    surface->Unlock(nullptr);
    return out;
}
