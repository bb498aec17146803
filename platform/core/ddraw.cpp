// ddraw.cpp -- the display device over the host seam: surfaces are plain memory, the flipping
// chain is two buffers whose memory Flip swaps, palettes are tables, and every blit is ours.
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>

#include "platform/core/blit.h"
#include "platform/core/counted.h"
#include "platform/core/expand.h"
#include "platform/hosts/faults.h"
#include "platform/hosts/host.h"
#include "platform/core/live.h"
#include "platform/core/win32_internal.h"

namespace {

// Gives the program DirectDraw surfaces, palettes and a device built on ordinary memory; a host
// sees only finished frames. The device must be exclusive before it will make the primary, which
// comes with its back buffer. Drawing goes into a surface through Lock or the blits, and Flip
// exchanges the two buffers' memory, picks the palette and hands the result to the host. Losing a
// surface only sets flags that make later calls fail until Restore gives it new memory. The calls
// that can be made to fail ask PlatformFault first, before they change any surface or device
// state.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr DWORD kMaxSide = 16384;               // larger offscreen surfaces are refused
// Both limits matter: 16384 by 16384 passes the side check but needs 256 MiB. With a pitch of
// 16384, 4096 rows are exactly 64 MiB and still pass; one more row is refused.
constexpr size_t kMaxBytes = (size_t)64 << 20;  // so is more memory than this for one surface

// What surfaces need to know of their device; shared, so a surface may outlive the device.
struct DeviceShared {
    // Set by CreateSurface once a chain is complete and cleared when the primary is destroyed, so
    // a device has at most one chain at a time.
    bool primaryExists = false;
};

struct Palette;

// Ownership in a chain runs one way: the primary holds a counted reference to back, and the back
// buffer points to its primary without counting it. Two counted links would keep both alive for
// ever.
struct Surface final : Counted<IDirectDrawSurface> {
    std::shared_ptr<DeviceShared> device;
    DWORD caps = 0;
    int width = 0;
    int height = 0;
    int pitch = 0;
    // Belongs together with pitch: Allocate replaces both and Flip swaps both. A pointer obtained
    // from At follows the block, not the surface, so it must not be kept across a Flip or Restore.
    std::unique_ptr<uint8_t[]> memory;
    bool hasSourceKey = false;
    uint8_t sourceKey = 0;
    bool hasDestKey = false;
    uint8_t destKey = 0;
    bool implicit = false;  // the back buffer, made with its primary and restored with it
    bool lost = false;
    bool locked = false;
    uint8_t* lockPointer = nullptr;
    Surface* back = nullptr;   // the primary's attached back buffer (one reference held)
    Surface* front = nullptr;  // the back buffer's primary (not a reference)
    // Holds one reference while attached; null makes Flip use kDefaultPalette.
    Palette* palette = nullptr;
    bool presented = false;  // a frame went to the host, so lastPalette is meaningful
    PALETTEENTRY lastPalette[256] = {};
    std::unique_ptr<HostPalette> shown;  // the primary's: what the host was last handed

    Surface() { g_live.surfaces++; }
    ~Surface() override;

    bool IsPrimary() const { return (caps & DDSCAPS_PRIMARYSURFACE) != 0; }
    // Checks no bounds, so callers resolve their rectangle first. The row offset is widened before
    // the multiplication.
    uint8_t* At(int x, int y) { return memory.get() + (ptrdiff_t)y * pitch + x; }
    bool ChainLost() const { return lost || (back && back->lost) || (front && front->lost); }
    bool Allocate();

    HRESULT GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* attached) override;
    HRESULT SetColorKey(DWORD flags, LPDDCOLORKEY key) override;
    HRESULT BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE source, LPRECT sourceRect, DWORD trans) override;
    HRESULT Blt(LPRECT destRect, LPDIRECTDRAWSURFACE source, LPRECT sourceRect, DWORD flags,
                LPDDBLTFX fx) override;
    HRESULT Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) override;
    HRESULT Unlock(LPVOID pointer) override;
    HRESULT Restore() override;
    HRESULT IsLost() override { return lost ? DDERR_SURFACELOST : DD_OK; }
    HRESULT Flip(LPDIRECTDRAWSURFACE targetOverride, DWORD flags) override;
    HRESULT SetPalette(LPDIRECTDRAWPALETTE palette) override;
};

struct Palette final : Counted<IDirectDrawPalette> {
    PALETTEENTRY entries[256];

    Palette() { g_live.palettes++; }
    ~Palette() override { g_live.palettes--; }
};

// One object answers as IDirectDraw and as IDirectDraw2, with one reference count.
struct Device final : Counted<IDirectDraw, IDirectDraw2> {
    std::shared_ptr<DeviceShared> shared = std::make_shared<DeviceShared>();
    // Set by SetCooperativeLevel; SetDisplayMode and the creation of a primary are refused without
    // it.
    bool exclusive = false;

    Device() { g_live.directDraws++; }
    ~Device() override { g_live.directDraws--; }
    HRESULT QueryInterface(REFIID iid, void** object) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                           DWORD flags) override;
    HRESULT CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface, IUnknown* outer) override;
    HRESULT CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                          IUnknown* outer) override;
    HRESULT FlipToGDISurface() override;
};

// Gives null both for a null pointer and for an object of another class, so one test in the caller
// covers both.
Surface* AsSurface(IDirectDrawSurface* surface) {
    return dynamic_cast<Surface*>(surface);
}

// A rectangle, null for the whole surface, that must lie inside width by height; it may be empty.
bool ResolveRect(const RECT* rect, int width, int height, RECT* out) {
    if (!rect) {
        *out = RECT{0, 0, width, height};
        return true;
    }
    // Together these tests give 0 <= left <= right <= width, and the same vertically, so callers
    // can subtract without overflow or a negative size. On a 640 by 480 surface, left 640 with
    // right 640 passes as empty, while right 641 fails.
    if (rect->left < 0 || rect->top < 0 || rect->left > rect->right || rect->top > rect->bottom ||
        rect->right > width || rect->bottom > height)
        return false;
    *out = *rect;
    return true;
}

// Right and bottom are exclusive, so rectangles that only touch do not overlap: columns 0 to 10
// and 10 to 20 share no pixel.
bool Overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The 8-bit display's palette before a program sets its own: index i read as the bits RRRGGGBB,
// so 0 is black and 255 white.
struct DefaultPalette {
    PALETTEENTRY entries[256];
    DefaultPalette() {
        // The three-bit and two-bit fields are stretched to 0 to 255 with the fraction dropped.
        // Index 146 is 100 100 10 in bits, so red and green are 4 * 255 / 7 = 145 and blue is 2 *
        // 255 / 3 = 170.
        for (int i = 0; i < 256; ++i)
            entries[i] = {(BYTE)(((i >> 5) & 7) * 255 / 7), (BYTE)(((i >> 2) & 7) * 255 / 7),
                          (BYTE)((i & 3) * 255 / 3), 0};
    }
};
const DefaultPalette kDefaultPalette;

}  // namespace

// ---- surfaces ---------------------------------------------------------------------------------

bool Surface::Allocate() {
    int newPitch = PlatformSurfacePitch(width);
    // The comparison with width also rejects a negative pitch, which must happen before the cast
    // to size_t would turn it into a huge number.
    if (newPitch < width || (size_t)newPitch * (size_t)height > kMaxBytes) return false;
    // The trailing parentheses zero the block, so a new surface is filled with index 0. The old
    // block stays in place until this one exists, so a failure leaves memory and pitch as they
    // were.
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[(size_t)newPitch * height]());
    if (!block) return false;
    memory = std::move(block);
    pitch = newPitch;
    return true;
}

Surface::~Surface() {
    // A caller may still hold the back buffer from GetAttachedSurface, so it can outlive its
    // primary. Its front pointer is cleared first, or ChainLost and PlatformSetSurfaceLost would
    // follow it into freed memory.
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
    // Every requested capability must be present in the back buffer. A request of 0 is refused
    // separately because an empty mask would match anything. A surface without a back buffer, the
    // back buffer itself included, finds nothing.
    if (!back || wanted->dwCaps == 0 || (back->caps & wanted->dwCaps) != wanted->dwCaps)
        return DDERR_NOTFOUND;
    // The caller receives a reference of its own and must release it; the primary's reference is
    // separate.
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
    // The references pick which pair the call changes, leaving the other kind of key alone. A null
    // key removes the key, after which a BltFast that asks for it returns DDERR_NOCOLORKEY.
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
    // Neither can be negative after ResolveRect. x and y are unsigned, so a caller's -1 arrives as
    // 4294967295; the 64-bit sums below then exceed the surface size instead of wrapping round to
    // a small, acceptable number.
    int w = from.right - from.left, h = from.bottom - from.top;
    // Nothing is clipped: the whole copy lands inside this surface or nothing is drawn.
    if ((uint64_t)x + (uint64_t)w > (uint64_t)width || (uint64_t)y + (uint64_t)h > (uint64_t)height)
        return DDERR_INVALIDRECT;
    bool useSourceKey = trans & DDBLTFAST_SRCCOLORKEY, useDestKey = trans & DDBLTFAST_DESTCOLORKEY;
    // The source key is read from the source surface and the destination key from this one, so
    // each must have been set on its own surface.
    if ((useSourceKey && !source->hasSourceKey) || (useDestKey && !hasDestKey)) return DDERR_NOCOLORKEY;
    // Placed after the checks, so an empty copy still reports a lost surface, a lock, a bad
    // rectangle or a missing key.
    if (w == 0 || h == 0) return DD_OK;

    const uint8_t* from0 = source->At(from.left, from.top);
    uint8_t* to0 = At((int)x, (int)y);
    int fromPitch = source->pitch;
    // Declared out here because from0 may point into it until the keyed loops at the end have run.
    std::unique_ptr<uint8_t[]> copy;
    // An opaque copy needs no overlap test, since BlitCopy orders its rows to suit a shared
    // surface.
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
        // The copy is packed without padding, so its rows are w bytes apart, not the surface's
        // pitch.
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
    // The caller must fill in dwSize before the call, as for the descriptors given to Lock and
    // CreateSurface.
    if (!fx || fx->dwSize != DDBLTFX_SIZE) return DDERR_INVALIDPARAMS;
    if (lost) return DDERR_SURFACELOST;
    if (locked) return DDERR_SURFACEBUSY;
    RECT to;
    if (!ResolveRect(destRect, width, height, &to)) return DDERR_INVALIDRECT;
    // Only the low byte of the colour counts, so 0x1FF fills with 255; SetColorKey, by contrast,
    // refuses values above 255. An empty rectangle succeeds and writes nothing.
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
    // An empty rectangle is an error here, although the blits accept one: with left equal to
    // width, the returned pointer would name no pixel of the row.
    if (!ResolveRect(rect, width, height, &area) || area.left == area.right || area.top == area.bottom)
        return DDERR_INVALIDRECT;
    std::memset(desc, 0, sizeof *desc);
    desc->dwSize = DDSURFACEDESC_SIZE;
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH;
    // Width and height describe the whole surface even when only a part is locked, while lpSurface
    // points at the top-left pixel of that part. Callers must step rows by lPitch, which can be
    // larger than the width.
    desc->dwWidth = (DWORD)width;
    desc->dwHeight = (DWORD)height;
    desc->lPitch = pitch;
    desc->lpSurface = At(area.left, area.top);
    desc->ddsCaps.dwCaps = caps;
    // A surface has one lock at a time, whatever its rectangle. Until Unlock, the blits, Flip and
    // Restore are refused, which keeps the block behind the returned pointer in place.
    locked = true;
    lockPointer = static_cast<uint8_t*>(desc->lpSurface);
    return DD_OK;
}

HRESULT Surface::Unlock(LPVOID pointer) {
    if (HRESULT fault = PlatformFault(FaultPoint::kSurfaceUnlock)) return fault;
    // Loss is not checked here, so a surface lost while locked can still be unlocked; it has to
    // be, because Restore refuses a locked one.
    if (!locked) return DDERR_NOTLOCKED;
    // Null releases whatever lock is held. A wrong pointer leaves the surface locked, so the
    // caller can try again.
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
        // A buffer that is not lost keeps its pixels, so calling Restore on an intact surface
        // succeeds and changes nothing.
        if (!s || !s->lost) continue;
        // If the primary succeeds and the back buffer then fails, the primary stays restored,
        // ChainLost keeps Flip refusing, and a later call retries only the back buffer. Colour
        // keys and the palette survive, as only memory and pitch are replaced.
        if (!s->Allocate()) return DDERR_OUTOFMEMORY;
        s->lost = false;
    }
    return DD_OK;
}

HRESULT Surface::Flip(LPDIRECTDRAWSURFACE targetOverride, DWORD flags) {
    (void)flags;
    if (HRESULT fault = PlatformFault(FaultPoint::kFlip)) return fault;
    if (!IsPrimary() || !back) return DDERR_UNSUPPORTED;
    if (targetOverride && targetOverride != back) return DDERR_INVALIDPARAMS;
    if (ChainLost()) return DDERR_SURFACELOST;
    if (locked || back->locked) return DDERR_SURFACEBUSY;
    // No pixels are copied: the finished frame becomes the primary's, and the back buffer receives
    // the frame that was there before. Code that draws only changes must therefore allow for older
    // contents. The pitch moves with its block because the two may differ.
    std::swap(memory, back->memory);
    std::swap(pitch, back->pitch);
    // A minimised or hidden window shows nothing: the frame is made but not presented, and the
    // palette is compared with the last one presented.
    if (!HostWindowShown()) return DD_OK;
    const PALETTEENTRY* entries = palette ? palette->entries : kDefaultPalette.entries;
    // The entries are compared, not the palette objects, so swapping in an identical palette is no
    // change. The first presented frame always counts as changed, since an all-zero palette would
    // otherwise match the initial lastPalette and never be built.
    bool changed = !presented || std::memcmp(entries, lastPalette, sizeof lastPalette) != 0;
    std::memcpy(lastPalette, entries, sizeof lastPalette);
    presented = true;
    // One table for every host, rebuilt here and only here, so no host can keep a stale one.
    if (changed) BuildHostPalette(entries, shown.get());
    shown->changed = changed;
    HostPresent(memory.get(), pitch, width, height, *shown);
    return DD_OK;
}

HRESULT Surface::SetPalette(LPDIRECTDRAWPALETTE newPalette) {
    if (HRESULT fault = PlatformFault(FaultPoint::kSetPalette)) return fault;
    Palette* attach = nullptr;
    if (newPalette) {
        attach = dynamic_cast<Palette*>(newPalette);
        if (!attach) return DDERR_INVALIDOBJECT;
        // Taken before the old reference is dropped, in case both are the same palette. If this
        // surface holds the only reference, the count goes 1, 2, 1; the other order would reach 0
        // and delete the palette being attached.
        attach->AddReference();
    }
    if (palette) palette->Release();
    palette = attach;
    return DD_OK;
}

void PlatformSetSurfaceLost(IDirectDrawSurface* surfaceInterface) {
    Surface* surface = AsSurface(surfaceInterface);
    if (!surface) return;
    // The chain's buffers share the display's memory: they are lost together.
    Surface* primary = surface->front ? surface->front : surface;
    // A surface outside a chain has neither front nor back, so primary is that surface and nothing
    // else is lost. The old block stays allocated until Restore replaces it.
    primary->lost = true;
    if (primary->back) primary->back->lost = true;
    surface->lost = true;
}

// ---- the device -------------------------------------------------------------------------------

HRESULT Device::QueryInterface(REFIID iid, void** object) {
    if (HRESULT fault = PlatformFault(FaultPoint::kDrawQueryInterface)) {
        if (object) *object = nullptr;
        return fault;
    }
    if (!object) return E_POINTER;
    if (!(iid == IID_IDirectDraw2)) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Both interfaces share the count, so this pointer needs its own Release. The cast below
    // matters because the IDirectDraw2 part of the object has a different address from the
    // IDirectDraw part, and a void pointer cannot be adjusted later.
    AddReference();
    *object = static_cast<IDirectDraw2*>(this);
    return S_OK;
}

HRESULT Device::SetCooperativeLevel(HWND window, DWORD flags) {
    if (HRESULT fault = PlatformFault(FaultPoint::kDrawSetCooperativeLevel)) return fault;
    if (!PlatformIsWindow(window)) return DDERR_INVALIDPARAMS;
    bool wantsExclusive = flags & DDSCL_EXCLUSIVE, wantsFullscreen = flags & DDSCL_FULLSCREEN;
    bool normal = flags & DDSCL_NORMAL;
    // Two combinations pass: normal alone, or exclusive together with fullscreen. Neither, all
    // three, or one half of the exclusive pair is refused.
    if (wantsExclusive != wantsFullscreen || (normal && wantsExclusive) || (!normal && !wantsExclusive))
        return DDERR_INVALIDPARAMS;
    exclusive = wantsExclusive;
    return DD_OK;
}

HRESULT Device::SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                               DWORD flags) {
    (void)refreshRate;
    if (HRESULT fault = PlatformFault(FaultPoint::kSetDisplayMode)) return fault;
    if (!exclusive) return DDERR_NOEXCLUSIVEMODE;
    if (width == 0 || height == 0 || bitsPerPixel == 0 || flags > 1) return DDERR_INVALIDPARAMS;
    // Zero values were refused above as invalid; a well-formed mode such as 800 by 600 is reported
    // as unsupported instead. Nothing is stored, as a primary takes its size from the constants.
    if (width != kScreenWidth || height != kScreenHeight || bitsPerPixel != 8) return DDERR_UNSUPPORTED;
    return DD_OK;
}

HRESULT Device::CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* out, IUnknown* outer) {
    // Cleared before any check, so each failure below leaves the caller with null rather than a
    // stale pointer.
    if (out) *out = nullptr;
    if (HRESULT fault = PlatformFault(FaultPoint::kCreateSurface)) return fault;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (!desc || !out || desc->dwSize != DDSURFACEDESC_SIZE) return DDERR_INVALIDPARAMS;
    // The capability field counts only when its flag is set; otherwise the request is treated as a
    // plain offscreen surface.
    DWORD caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : 0;
    constexpr DWORD kChain = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;

    if (caps & DDSCAPS_PRIMARYSURFACE) {
        // Only the flipping chain of one back buffer in the one mode there is.
        if ((caps & kChain) != kChain || !(desc->dwFlags & DDSD_BACKBUFFERCOUNT) ||
            desc->dwBackBufferCount != 1)
            return DDERR_INVALIDPARAMS;
        if (!exclusive) return DDERR_NOEXCLUSIVEMODE;
        if (shared->primaryExists) return DDERR_UNSUPPORTED;
        // Both buffers stay in unique_ptrs until nothing more can fail, so an early return
        // destroys them and takes them off the live count.
        auto primary = std::make_unique<Surface>();
        auto back = std::make_unique<Surface>();
        primary->caps = caps | DDSCAPS_FRONTBUFFER;
        primary->shown.reset(new (std::nothrow) HostPalette());
        if (!primary->shown) return DDERR_OUTOFMEMORY;
        // These are the bits GetAttachedSurface matches a request against.
        back->caps = DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        back->implicit = true;
        for (Surface* s : {primary.get(), back.get()}) {
            s->device = shared;
            s->width = kScreenWidth;
            s->height = kScreenHeight;
            if (!s->Allocate()) return DDERR_OUTOFMEMORY;
        }
        back->front = primary.get();
        // The back buffer's initial reference passes to the primary, whose destructor releases it.
        // Linking only after both allocations means a failed creation never has two owners for it.
        primary->back = back.release();
        shared->primaryExists = true;
        *out = primary.release();
        return DD_OK;
    }
    // Chain capabilities are valid only with a primary, so an offscreen surface never has a back
    // buffer or the implicit mark.
    if (caps & (DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_BACKBUFFER | DDSCAPS_FRONTBUFFER))
        return DDERR_INVALIDPARAMS;
    if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
        return DDERR_INVALIDPARAMS;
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

HRESULT Device::CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* out,
                              IUnknown* outer) {
    if (out) *out = nullptr;
    if (HRESULT fault = PlatformFault(FaultPoint::kCreatePalette)) return fault;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (!entries || !out || !(flags & DDPCAPS_8BIT)) return DDERR_INVALIDPARAMS;
    auto palette = new Palette();
    // Always reads 256 entries, so the caller's array must be that long. The palette keeps its own
    // copy, and later changes to the array have no effect.
    std::memcpy(palette->entries, entries, sizeof palette->entries);
    // Without DDPCAPS_ALLOW256 the display keeps its first and last entries for itself.
    if (!(flags & DDPCAPS_ALLOW256)) {
        palette->entries[0] = PALETTEENTRY{0, 0, 0, 0};
        palette->entries[255] = PALETTEENTRY{255, 255, 255, 0};
    }
    *out = palette;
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
    // On success the caller owns the device's single reference, held through its IDirectDraw side;
    // IDirectDraw2 is reached through QueryInterface.
    if (!directDraw) return DDERR_INVALIDPARAMS;
    *directDraw = static_cast<IDirectDraw*>(new Device());
    return DD_OK;
}
