// ddraw_device.cpp -- the display device: its two interfaces, the cooperative level, the one
// display mode, and the surfaces it makes (the flipping chain and offscreen surfaces).
#include <initializer_list>
#include <memory>
#include <new>

#include "platform/core/ddraw_internal.h"
#include "platform/core/win32_window.h"
#include "platform/probe/faults.h"

namespace {

constexpr DWORD kMaxSide = 16384;  // larger offscreen surfaces are refused

}  // namespace

HRESULT Device::QueryInterface(REFIID iid, void** object) {
    // A non-zero fault is returned as this call's result before the arguments are checked, so the
    // out pointer is cleared here as well.
    if (HRESULT fault = PlatformFault(FaultPoint::kDrawQueryInterface)) {
        if (object) *object = nullptr;
        return fault;
    }
    if (!object) return E_POINTER;
    // Only IDirectDraw2 is answered; a request for any other id, IDirectDraw included, gets null
    // and E_NOINTERFACE.
    if (!(iid == IID_IDirectDraw2)) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The new pointer needs its own Release. The cast matters because the two interfaces are
    // separate bases at different addresses within the object.
    AddReference();
    *object = static_cast<IDirectDraw2*>(this);
    return S_OK;
}

HRESULT Device::SetCooperativeLevel(HWND window, DWORD flags) {
    if (HRESULT fault = PlatformFault(FaultPoint::kDrawSetCooperativeLevel)) return fault;
    if (!PlatformIsWindow(window)) return DDERR_INVALIDPARAMS;
    bool wantsExclusive = flags & DDSCL_EXCLUSIVE, wantsFullscreen = flags & DDSCL_FULLSCREEN;
    bool normal = flags & DDSCL_NORMAL;
    // Two combinations pass: normal alone, or exclusive together with fullscreen. Exclusive
    // without fullscreen fails the first test, normal with both fails the second, and flags of 0
    // fail the third.
    if (wantsExclusive != wantsFullscreen || (normal && wantsExclusive) || (!normal && !wantsExclusive))
        return DDERR_INVALIDPARAMS;
    // Reached only after every check, so a refused call keeps the previous level. SetDisplayMode
    // and the primary surface both depend on it.
    exclusive = wantsExclusive;
    return DD_OK;
}

HRESULT Device::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                               DWORD flags) {
    (void)refreshRate;
    if (HRESULT fault = PlatformFault(FaultPoint::kSetDisplayMode)) return fault;
    if (!exclusive) return DDERR_NOEXCLUSIVEMODE;
    if (width == 0 || height == 0 || bitsPerPixel == 0 || flags > 1) return DDERR_INVALIDPARAMS;
    // The mode is checked but not stored. 800x600 at 8 bits is DDERR_UNSUPPORTED, while a zero
    // width was already DDERR_INVALIDPARAMS.
    if (width != kScreenWidth || height != kScreenHeight || bitsPerPixel != 8) return DDERR_UNSUPPORTED;
    return DD_OK;
}

HRESULT Device::CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* out, IUnknown* outer) {
    // Cleared before anything can fail, so each error return leaves the caller with null.
    if (out) *out = nullptr;
    if (HRESULT fault = PlatformFault(FaultPoint::kCreateSurface)) return fault;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (!desc || !out || desc->dwSize != DDSURFACEDESC_SIZE) return DDERR_INVALIDPARAMS;
    // Caps count only when their flag is set; otherwise they are 0 and the request takes the
    // offscreen path below.
    DWORD caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : 0;
    constexpr DWORD kChain = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;

    if (caps & DDSCAPS_PRIMARYSURFACE) {
        // Only the flipping chain of one back buffer in the one mode there is.
        if ((caps & kChain) != kChain || !(desc->dwFlags & DDSD_BACKBUFFERCOUNT) ||
            desc->dwBackBufferCount != 1)
            return DDERR_INVALIDPARAMS;
        if (!exclusive) return DDERR_NOEXCLUSIVEMODE;
        if (shared->primaryExists) return DDERR_UNSUPPORTED;
        // Both buffers stay in unique_ptrs until nothing more can fail, so an early return frees
        // them.
        auto primary = std::make_unique<Surface>();
        auto back = std::make_unique<Surface>();
        primary->caps = caps | DDSCAPS_FRONTBUFFER;
        primary->shown.reset(new (std::nothrow) HostPalette());
        if (!primary->shown) return DDERR_OUTOFMEMORY;
        back->caps = DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        back->implicit = true;
        for (Surface* s : {primary.get(), back.get()}) {
            s->device = shared;
            s->width = kScreenWidth;
            s->height = kScreenHeight;
            if (!s->Allocate()) return DDERR_OUTOFMEMORY;
        }
        back->front = primary.get();
        // The primary takes over the back buffer's initial reference; the link the other way is
        // uncounted, so the pair forms no cycle.
        primary->back = back.release();
        // Set only after both allocations succeed, so a failed attempt doesn't block a later one.
        shared->primaryExists = true;
        *out = primary.release();
        return DD_OK;
    }
    // Chain caps mean nothing without a primary, so a lone back buffer or flippable surface is
    // refused.
    if (caps & (DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_BACKBUFFER | DDSCAPS_FRONTBUFFER))
        return DDERR_INVALIDPARAMS;
    if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
        return DDERR_INVALIDPARAMS;
    // The sides are unsigned: -1 arrives as 4294967295 and is refused here, and what passes fits
    // the int casts below.
    if (desc->dwWidth == 0 || desc->dwHeight == 0 || desc->dwWidth > kMaxSide || desc->dwHeight > kMaxSide)
        return DDERR_INVALIDPARAMS;
    auto surface = std::make_unique<Surface>();
    surface->device = shared;
    surface->caps = caps ? caps : DDSCAPS_OFFSCREENPLAIN;
    surface->width = (int)desc->dwWidth;
    surface->height = (int)desc->dwHeight;
    if (!surface->Allocate()) return DDERR_OUTOFMEMORY;
    *out = surface.release();
    return DD_OK;
}

HRESULT Device::FlipToGDISurface() {
    if (HRESULT fault = PlatformFault(FaultPoint::kFlipToGDISurface)) return fault;
    return DD_OK;
}

HRESULT DirectDrawCreate(GUID* driver, LPDIRECTDRAW* directDraw, IUnknown* outer) {
    (void)driver;
    if (directDraw) *directDraw = nullptr;
    if (HRESULT fault = PlatformFault(FaultPoint::kDirectDrawCreate)) return fault;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (!directDraw) return DDERR_INVALIDPARAMS;
    *directDraw = static_cast<IDirectDraw*>(new Device());
    return DD_OK;
}
