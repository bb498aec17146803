// ddraw_palette.cpp -- palettes: made by the device, attached to a surface.
#include <cstring>

#include "platform/core/ddraw_internal.h"
#include "platform/probe/faults.h"

// Builds palettes and attaches them to surfaces. CreatePalette copies the caller's table into a
// new Palette, so later changes to that table have no effect on it. SetPalette gives the surface
// its own reference, which is dropped on replacement or in ~Surface.
HRESULT Device::CreatePalette(DWORD flags, LPPALETTEENTRY entries, LPDIRECTDRAWPALETTE* out,
                              IUnknown* outer) {
    if (out) *out = nullptr;
    if (HRESULT fault = PlatformFault(FaultPoint::kCreatePalette)) return fault;
    if (outer) return CLASS_E_NOAGGREGATION;
    if (!entries || !out || !(flags & DDPCAPS_8BIT)) return DDERR_INVALIDPARAMS;
    auto palette = new Palette();
    std::memcpy(palette->entries, entries, sizeof palette->entries);
    // Without DDPCAPS_ALLOW256 the display keeps its first and last entries for itself.
    if (!(flags & DDPCAPS_ALLOW256)) {
        palette->entries[0] = PALETTEENTRY{0, 0, 0, 0};
        palette->entries[255] = PALETTEENTRY{255, 255, 255, 0};
    }
    *out = palette;
    return DD_OK;
}

HRESULT Surface::SetPalette(LPDIRECTDRAWPALETTE newPalette) {
    if (HRESULT fault = PlatformFault(FaultPoint::kSetPalette)) return fault;
    Palette* attach = nullptr;
    if (newPalette) {
        attach = dynamic_cast<Palette*>(newPalette);
        if (!attach) return DDERR_INVALIDOBJECT;
        // Taken before the old palette is released: attaching the one already attached goes from
        // one reference to two and back, where releasing first could destroy it.
        attach->AddReference();
    }
    if (palette) palette->Release();
    palette = attach;
    return DD_OK;
}
