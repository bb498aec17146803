// ddraw_surface.cpp -- surfaces: their memory, colour keys, blits and fills, locks, and losing and
// restoring them.
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>

#include "platform/core/blit.h"
#include "platform/core/ddraw_internal.h"
#include "platform/core/frame_tap_internal.h"
#include "platform/probe/faults.h"
#include "platform/probe/probe.h"

namespace {

constexpr size_t kMaxBytes = (size_t)64 << 20;  // more memory than this for one surface is refused

// A rectangle, null for the whole surface, that must lie inside width by height; it may be empty.
bool ResolveRect(const RECT* rect, int width, int height, RECT* out) {
    if (!rect) {
        *out = RECT{0, 0, width, height};
        return true;
    }
    if (rect->left < 0 || rect->top < 0 || rect->left > rect->right || rect->top > rect->bottom ||
        rect->right > width || rect->bottom > height)
        return false;
    *out = *rect;
    return true;
}

bool Overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

bool Surface::Allocate() {
    int newPitch = PlatformSurfacePitch(width);
    if (newPitch < width || (size_t)newPitch * (size_t)height > kMaxBytes) return false;
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[(size_t)newPitch * height]());
    if (!block) return false;
    FrameMemoryGone(this);
    memory = std::move(block);
    pitch = newPitch;
    return true;
}

Surface::~Surface() {
    FrameMemoryGone(this);
    if (back) {
        back->front = nullptr;
        back->Release();
    }
    if (palette) palette->Release();
    if (IsPrimary() && device) device->primaryExists = false;
    g_live.surfaces--;
}

HRESULT Surface::GetAttachedSurface(LPDDSCAPS wanted, LPDIRECTDRAWSURFACE* attached) {
    if (HRESULT fault = PlatformFault(FaultPoint::kGetAttachedSurface)) {
        if (attached) *attached = nullptr;
        return fault;
    }
    if (!wanted || !attached) return DDERR_INVALIDPARAMS;
    *attached = nullptr;
    if (!back || wanted->dwCaps == 0 || (back->caps & wanted->dwCaps) != wanted->dwCaps)
        return DDERR_NOTFOUND;
    back->AddReference();
    *attached = back;
    return DD_OK;
}

HRESULT Surface::SetColorKey(DWORD flags, LPDDCOLORKEY key) {
    if (HRESULT fault = PlatformFault(FaultPoint::kSetColorKey)) return fault;
    bool source = flags & DDCKEY_SRCBLT, dest = flags & DDCKEY_DESTBLT;
    if (source == dest) return DDERR_INVALIDPARAMS;  // exactly one kind of key per call
    // On 8-bit surfaces a key is one palette index: the low value, as a pixel of this format.
    // An 8-bit surface has no colour above 255: such a key is refused, not cut to its low byte.
    if (key && (key->dwColorSpaceLowValue > 255 || key->dwColorSpaceHighValue > 255))
        return DDERR_INVALIDPARAMS;
    bool& has = source ? hasSourceKey : hasDestKey;
    uint8_t& value = source ? sourceKey : destKey;
    has = key != nullptr;
    value = key ? (uint8_t)key->dwColorSpaceLowValue : 0;
    return DD_OK;
}

HRESULT Surface::BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE sourceSurface, LPRECT sourceRect,
                         DWORD trans) {
    if (HRESULT fault = PlatformFault(FaultPoint::kBltFast)) return fault;
    Surface* source = AsSurface(sourceSurface);
    if (!source) return DDERR_INVALIDPARAMS;
    if (lost || source->lost) return DDERR_SURFACELOST;
    if (locked || source->locked) return DDERR_SURFACEBUSY;
    RECT from;
    if (!ResolveRect(sourceRect, source->width, source->height, &from)) return DDERR_INVALIDRECT;
    int w = from.right - from.left, h = from.bottom - from.top;
    // Nothing is clipped: the whole copy lands inside this surface or nothing is drawn.
    if ((uint64_t)x + (uint64_t)w > (uint64_t)width || (uint64_t)y + (uint64_t)h > (uint64_t)height)
        return DDERR_INVALIDRECT;
    bool useSourceKey = trans & DDBLTFAST_SRCCOLORKEY, useDestKey = trans & DDBLTFAST_DESTCOLORKEY;
    if ((useSourceKey && !source->hasSourceKey) || (useDestKey && !hasDestKey)) return DDERR_NOCOLORKEY;
    if (w == 0 || h == 0) return DD_OK;

    const uint8_t* from0 = source->At(from.left, from.top);
    uint8_t* to0 = At((int)x, (int)y);
    int fromPitch = source->pitch;
    std::unique_ptr<uint8_t[]> copy;
    if (!useSourceKey && !useDestKey) {
        BlitCopy(from0, fromPitch, to0, pitch, w, h);
        return DD_OK;
    }
    // Keyed loops read and write in one pass; overlapping parts of one surface go through a copy.
    RECT to{(LONG)x, (LONG)y, (LONG)x + w, (LONG)y + h};
    if (source == this && Overlaps(from, to)) {
        copy.reset(new (std::nothrow) uint8_t[(size_t)w * h]);
        if (!copy) return DDERR_OUTOFMEMORY;
        BlitCopy(from0, fromPitch, copy.get(), w, w, h);
        from0 = copy.get();
        fromPitch = w;
    }
    if (useDestKey)
        BlitDestKey(from0, fromPitch, to0, pitch, w, h, destKey, useSourceKey, source->sourceKey);
    else
        BlitSourceKey(from0, fromPitch, to0, pitch, w, h, source->sourceKey);
    return DD_OK;
}

HRESULT Surface::Blt(LPRECT destRect, LPDIRECTDRAWSURFACE source, LPRECT sourceRect, DWORD flags,
                     LPDDBLTFX fx) {
    (void)sourceRect;
    if (HRESULT fault = PlatformFault(FaultPoint::kBlt)) return fault;
    if (source || !(flags & DDBLT_COLORFILL)) return DDERR_UNSUPPORTED;  // colour fills only
    if (!fx || fx->dwSize != DDBLTFX_SIZE) return DDERR_INVALIDPARAMS;
    if (lost) return DDERR_SURFACELOST;
    if (locked) return DDERR_SURFACEBUSY;
    RECT to;
    if (!ResolveRect(destRect, width, height, &to)) return DDERR_INVALIDRECT;
    FillBytes(At(to.left, to.top), pitch, to.right - to.left, to.bottom - to.top,
              (uint8_t)(fx->dwFillColor & 0xFF));
    return DD_OK;
}

HRESULT Surface::Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) {
    (void)flags, (void)event;
    if (HRESULT fault = PlatformFault(FaultPoint::kSurfaceLock)) return fault;
    if (!desc || desc->dwSize != DDSURFACEDESC_SIZE) return DDERR_INVALIDPARAMS;
    if (lost) return DDERR_SURFACELOST;
    if (locked) return DDERR_SURFACEBUSY;
    RECT area;
    if (!ResolveRect(rect, width, height, &area) || area.left == area.right || area.top == area.bottom)
        return DDERR_INVALIDRECT;
    std::memset(desc, 0, sizeof *desc);
    desc->dwSize = DDSURFACEDESC_SIZE;
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH;
    desc->dwWidth = (DWORD)width;
    desc->dwHeight = (DWORD)height;
    desc->lPitch = pitch;
    desc->lpSurface = At(area.left, area.top);
    desc->ddsCaps.dwCaps = caps;
    locked = true;
    lockPointer = static_cast<uint8_t*>(desc->lpSurface);
    return DD_OK;
}

HRESULT Surface::Unlock(LPVOID pointer) {
    if (HRESULT fault = PlatformFault(FaultPoint::kSurfaceUnlock)) return fault;
    if (!locked) return DDERR_NOTLOCKED;
    if (pointer && pointer != lockPointer) return DDERR_INVALIDPARAMS;
    locked = false;
    lockPointer = nullptr;
    return DD_OK;
}

HRESULT Surface::Restore() {
    if (HRESULT fault = PlatformFault(FaultPoint::kRestore)) return fault;
    if (implicit) return DDERR_IMPLICITLYCREATED;  // restored with its primary
    if (locked || (back && back->locked)) return DDERR_SURFACEBUSY;
    // New memory, blank, and perhaps with another pitch: contents are the caller's to redraw.
    for (Surface* s : {this, back}) {
        if (!s || !s->lost) continue;
        if (!s->Allocate()) return DDERR_OUTOFMEMORY;
        s->lost = false;
    }
    return DD_OK;
}

void PlatformSetSurfaceLost(IDirectDrawSurface* surfaceInterface) {
    Surface* surface = AsSurface(surfaceInterface);
    if (!surface) return;
    // The chain's buffers share the display's memory: they are lost together.
    Surface* primary = surface->front ? surface->front : surface;
    primary->lost = true;
    if (primary->back) primary->back->lost = true;
    surface->lost = true;
}
