// ddraw.h -- the display device: exclusive mode, the flipping chain, offscreen surfaces, blits,
// locks and palettes, with the result codes their callers test for.
#pragma once

#include "platform/wintypes.h"

// Declares the display device as abstract COM interfaces, with the records, flags and result codes
// that pass through them. DirectDrawCreate gives an IDirectDraw, which has nothing beyond
// IUnknown, so callers go on through QueryInterface with IID_IDirectDraw2. The IDirectDraw2 takes
// the cooperative level and display mode, then makes surfaces and palettes. Frames are drawn with
// Blt, BltFast or a Lock and Unlock pair, and shown with Flip. Objects come back through pointer
// parameters, while the HRESULT reports success or failure.
struct IDirectDraw;
struct IDirectDraw2;
struct IDirectDrawSurface;
struct IDirectDrawPalette;
using LPDIRECTDRAW = IDirectDraw*;
using LPDIRECTDRAW2 = IDirectDraw2*;
using LPDIRECTDRAWSURFACE = IDirectDrawSurface*;
using LPDIRECTDRAWPALETTE = IDirectDrawPalette*;

// BuildPaletteTable reads the three colours and sets alpha itself, so peFlags never reaches a
// pixel: red 0x12, green 0x34, blue 0x56 becomes 0xFF123456.
struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};
using LPPALETTEENTRY = PALETTEENTRY*;

// An inclusive range of pixel values; a single transparent colour has both ends equal.
struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};
using LPDDCOLORKEY = DDCOLORKEY*;

struct DDSCAPS {
    DWORD dwCaps;
};
using LPDDSCAPS = DDSCAPS*;

struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
};

// dwSize must hold DDSURFACEDESC_SIZE, the record's own size, as the real platform requires: 108
// on 32-bit builds, more where the pointer is 8 bytes.
struct DDSURFACEDESC {
    DWORD dwSize;
    // DDSD_ bits naming the fields that hold values; height, width and caps together are 0x2 | 0x4
    // | 0x1 = 0x7.
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;  // bytes from one row to the next; may be more than dwWidth
    DWORD dwBackBufferCount;
    DWORD dwRefreshRate;
    DWORD dwAlphaBitDepth;
    DWORD dwReserved;
    // Valid only between Lock and Unlock. Rows are stepped by lPitch: with a pitch of 1024, pixel
    // (3, 2) of an 8-bit surface is at byte 2 * 1024 + 3 = 2051.
    LPVOID lpSurface;
    DDCOLORKEY ddckCKDestOverlay;
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS ddsCaps;
};
using LPDDSURFACEDESC = DDSURFACEDESC*;
// Taken from sizeof because the pointer moves the later fields: with 8-byte pointers, padding
// before lpSurface and at the end brings 108 to 120.
constexpr DWORD DDSURFACEDESC_SIZE = sizeof(DDSURFACEDESC);

// dwSize must hold DDBLTFX_SIZE, the record's own size (see DDSURFACEDESC). Only dwFillColor is
// read, by colour fills.
struct DDBLTFX {
    DWORD dwSize;
    DWORD dwDDFX;
    DWORD dwROP;
    DWORD dwDDROP;
    DWORD dwRotationAngle;
    DWORD dwZBufferOpCode;
    DWORD dwZBufferLow;
    DWORD dwZBufferHigh;
    DWORD dwZBufferBaseDest;
    DWORD dwZDestConstBitDepth;
    DWORD dwZDestConst;
    DWORD dwZSrcConstBitDepth;
    DWORD dwZSrcConst;
    DWORD dwAlphaEdgeBlendBitDepth;
    DWORD dwAlphaEdgeBlend;
    DWORD dwReserved;
    DWORD dwAlphaDestConstBitDepth;
    DWORD dwAlphaDestConst;
    DWORD dwAlphaSrcConstBitDepth;
    DWORD dwAlphaSrcConst;
    // A pixel value in the surface's own format, so a palette index on an 8-bit surface, not an
    // RGB colour.
    DWORD dwFillColor;
    DDCOLORKEY ddckDestColorkey;
    DDCOLORKEY ddckSrcColorkey;
};
using LPDDBLTFX = DDBLTFX*;
constexpr DWORD DDBLTFX_SIZE = sizeof(DDBLTFX);

constexpr GUID IID_IDirectDraw2 = {
    0xB3A6F3E0, 0x2B43, 0x11CF, {0xA2, 0xDE, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};

// Result codes.
constexpr HRESULT DD_OK = 0;
// These four share their values with the general COM codes, so one switch cannot hold both names
// as separate cases.
constexpr HRESULT DDERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DDERR_GENERIC = E_FAIL;
constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
// The top bit marks failure, which makes the value negative as an HRESULT; the cast is there
// because the unsigned constant exceeds the signed range.
constexpr HRESULT DDERR_INVALIDCLIPLIST = (HRESULT)0x8876006Eu;
constexpr HRESULT DDERR_INVALIDOBJECT = (HRESULT)0x88760082u;
constexpr HRESULT DDERR_INVALIDRECT = (HRESULT)0x88760096u;
constexpr HRESULT DDERR_NOALPHAHW = (HRESULT)0x887600B4u;
constexpr HRESULT DDERR_NOCLIPLIST = (HRESULT)0x887600CDu;
constexpr HRESULT DDERR_NOCOLORKEY = (HRESULT)0x887600D7u;
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = (HRESULT)0x887600E1u;
constexpr HRESULT DDERR_NOMIRRORHW = (HRESULT)0x887600FAu;
constexpr HRESULT DDERR_NOTFOUND = (HRESULT)0x887600FFu;
constexpr HRESULT DDERR_NORASTEROPHW = (HRESULT)0x88760118u;
constexpr HRESULT DDERR_NOROTATIONHW = (HRESULT)0x88760122u;
constexpr HRESULT DDERR_NOSTRETCHHW = (HRESULT)0x88760136u;
constexpr HRESULT DDERR_NOZBUFFERHW = (HRESULT)0x88760154u;
constexpr HRESULT DDERR_SURFACEBUSY = (HRESULT)0x887601AEu;
constexpr HRESULT DDERR_SURFACELOST = (HRESULT)0x887601C2u;
constexpr HRESULT DDERR_WASSTILLDRAWING = (HRESULT)0x8876021Cu;
constexpr HRESULT DDERR_BLTFASTCANTCLIP = (HRESULT)0x8876023Eu;
constexpr HRESULT DDERR_NOBLTHW = (HRESULT)0x8876023Fu;
constexpr HRESULT DDERR_NODDROPSHW = (HRESULT)0x88760240u;
constexpr HRESULT DDERR_NOTLOCKED = (HRESULT)0x88760248u;
constexpr HRESULT DDERR_WRONGMODE = (HRESULT)0x8876024Bu;
constexpr HRESULT DDERR_IMPLICITLYCREATED = (HRESULT)0x8876024Cu;

// Cooperative levels and display modes.
constexpr DWORD DDSCL_FULLSCREEN = 0x1;
constexpr DWORD DDSCL_NORMAL = 0x8;
constexpr DWORD DDSCL_EXCLUSIVE = 0x10;

// Surface description flags and capabilities.
constexpr DWORD DDSD_CAPS = 0x1;
constexpr DWORD DDSD_HEIGHT = 0x2;
constexpr DWORD DDSD_WIDTH = 0x4;
constexpr DWORD DDSD_PITCH = 0x8;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x20;
constexpr DWORD DDSCAPS_BACKBUFFER = 0x4;
constexpr DWORD DDSCAPS_COMPLEX = 0x8;
// A flipping chain asks for primary, flip and complex together: 0x200 | 0x10 | 0x8 = 0x218, with
// the back buffer count given in the description.
constexpr DWORD DDSCAPS_FLIP = 0x10;
constexpr DWORD DDSCAPS_FRONTBUFFER = 0x20;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x40;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x800;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x4000;

// Colour keys.
constexpr DWORD DDCKEY_COLORSPACE = 0x1;
constexpr DWORD DDCKEY_DESTBLT = 0x2;
// For SetColorKey only; BltFast has its own bit for using the key, DDBLTFAST_SRCCOLORKEY, with a
// different value.
constexpr DWORD DDCKEY_SRCBLT = 0x8;

// Blits, flips and locks.
constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x0;
constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x1;
constexpr DWORD DDBLTFAST_DESTCOLORKEY = 0x2;
// Each call has its own wait bit. They are not interchangeable: DDFLIP_WAIT's 0x1 would mean a
// source colour key to BltFast.
constexpr DWORD DDBLTFAST_WAIT = 0x10;
constexpr DWORD DDBLTFAST_DONOTWAIT = 0x20;
constexpr DWORD DDBLT_COLORFILL = 0x400;
constexpr DWORD DDBLT_WAIT = 0x01000000;
constexpr DWORD DDFLIP_WAIT = 0x1;
constexpr DWORD DDLOCK_SURFACEMEMORYPTR = 0x0;
constexpr DWORD DDLOCK_WAIT = 0x1;

// Palettes.
constexpr DWORD DDPCAPS_8BIT = 0x4;
// Lets all 256 entries be set; without it the system keeps entries 0 and 255 for black and white.
constexpr DWORD DDPCAPS_ALLOW256 = 0x40;

struct IDirectDrawPalette : IUnknown {};

struct IDirectDrawSurface : IUnknown {
    // Takes a new reference to the attached surface with the given caps.
    virtual HRESULT GetAttachedSurface(LPDDSCAPS caps, LPDIRECTDRAWSURFACE* attached) = 0;
    virtual HRESULT SetColorKey(DWORD flags, LPDDCOLORKEY key) = 0;
    // Copies without clipping: a rectangle outside either surface gives DDERR_INVALIDRECT.
    virtual HRESULT BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE source, LPRECT sourceRect, DWORD trans) = 0;
    // Only colour fills are supported (DDBLT_COLORFILL, no source).
    virtual HRESULT Blt(LPRECT destRect, LPDIRECTDRAWSURFACE source, LPRECT sourceRect, DWORD flags,
                        LPDDBLTFX fx) = 0;
    // The caller sets desc's dwSize first, and reads lpSurface and lPitch from it afterwards. A
    // null rect locks the whole surface.
    virtual HRESULT Lock(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) = 0;
    virtual HRESULT Unlock(LPVOID pointer) = 0;
    // Brings back the memory of a lost surface but not its pixels, which must be drawn again.
    virtual HRESULT Restore() = 0;
    // DD_OK, or DDERR_SURFACELOST while the surface's memory is gone.
    virtual HRESULT IsLost() = 0;
    // Exchanges the memory behind the surfaces, not the objects, so the caller keeps drawing
    // through the same back buffer pointer.
    virtual HRESULT Flip(LPDIRECTDRAWSURFACE targetOverride, DWORD flags) = 0;
    virtual HRESULT SetPalette(LPDIRECTDRAWPALETTE palette) = 0;
};

struct IDirectDraw : IUnknown {};

struct IDirectDraw2 : IUnknown {
    // Comes before SetDisplayMode and CreateSurface, which depend on the level; exclusive mode is
    // asked for with fullscreen, 0x10 | 0x1 = 0x11.
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel, DWORD refreshRate,
                                   DWORD flags) = 0;
    virtual HRESULT CreateSurface(LPDDSURFACEDESC desc, LPDIRECTDRAWSURFACE* surface, IUnknown* outer) = 0;
    virtual HRESULT CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* palette,
                                  IUnknown* outer) = 0;
    virtual HRESULT FlipToGDISurface() = 0;
};

// A null driver means the active display. The caller owns the returned reference and must release
// it.
HRESULT DirectDrawCreate(GUID* driver, LPDIRECTDRAW* directDraw, IUnknown* outer);
