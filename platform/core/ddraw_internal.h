// ddraw_internal.h -- the display device's objects, which its files share: surfaces
// (ddraw_surface.cpp), the flip that presents them (ddraw_flip.cpp), palettes (ddraw_palette.cpp)
// and the device that makes them (ddraw_device.cpp). Surfaces are plain memory, the flipping chain
// is two buffers whose memory Flip swaps, palettes are tables, and every blit is ours.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/core/counted.h"
#include "platform/core/live.h"
#include "platform/ddraw.h"
#include "platform/hosts/host.h"

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// What surfaces need to know of their device; shared, so a surface may outlive the device.
struct DeviceShared {
    bool primaryExists = false;
};

struct Palette;

struct Surface final : Counted<IDirectDrawSurface> {
    std::shared_ptr<DeviceShared> device;
    DWORD caps = 0;
    int width = 0;
    int height = 0;
    int pitch = 0;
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
    Palette* palette = nullptr;
    bool presented = false;  // a frame went to the host, so lastPalette is meaningful
    PALETTEENTRY lastPalette[256] = {};
    std::unique_ptr<HostPalette> shown;  // the primary's: what the host was last handed

    Surface() { g_live.surfaces++; }
    ~Surface() override;

    bool IsPrimary() const { return (caps & DDSCAPS_PRIMARYSURFACE) != 0; }
    uint8_t* At(int x, int y) { return memory.get() + (ptrdiff_t)y * pitch + x; }
    bool ChainLost() const { return lost || (back && back->lost) || (front && front->lost); }
    bool Allocate();  // blank memory of the width and height, at the platform's pitch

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

// The surface behind an interface, or null for one that is not the core's.
inline Surface* AsSurface(IDirectDrawSurface* surface) {
    return dynamic_cast<Surface*>(surface);
}
