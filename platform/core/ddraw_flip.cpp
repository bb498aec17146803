// ddraw_flip.cpp -- the flip: the chain's buffers swap and the new front goes to the host with the
// primary's palette, or the display's own before a program sets one.
#include <cstring>
#include <utility>

#include "platform/core/ddraw_internal.h"
#include "platform/core/expand.h"
#include "platform/core/frame_tap_internal.h"
#include "platform/core/seam.h"
#include "platform/probe/faults.h"
#include "platform/hosts/host.h"

namespace {

// The 8-bit display's palette before a program sets its own: index i read as the bits RRRGGGBB,
// so 0 is black and 255 white.
struct DefaultPalette {
    PALETTEENTRY entries[256];
    DefaultPalette() {
        for (int i = 0; i < 256; ++i)
            entries[i] = {(BYTE)(((i >> 5) & 7) * 255 / 7), (BYTE)(((i >> 2) & 7) * 255 / 7),
                          (BYTE)((i & 3) * 255 / 3), 0};
    }
};
const DefaultPalette kDefaultPalette;

}  // namespace

HRESULT Surface::Flip(LPDIRECTDRAWSURFACE targetOverride, DWORD flags) {
    (void)flags;
    if (HRESULT fault = PlatformFault(FaultPoint::kFlip)) return fault;
    if (!IsPrimary() || !back) return DDERR_UNSUPPORTED;
    if (targetOverride && targetOverride != back) return DDERR_INVALIDPARAMS;
    if (ChainLost()) return DDERR_SURFACELOST;
    if (locked || back->locked) return DDERR_SURFACEBUSY;
    std::swap(memory, back->memory);
    std::swap(pitch, back->pitch);
    // A minimised or hidden window shows nothing: the frame is made but not presented, and the
    // palette is compared with the last one presented.
    if (!SeamWindowShown()) return DD_OK;
    const PALETTEENTRY* entries = palette ? palette->entries : kDefaultPalette.entries;
    bool changed = !presented || std::memcmp(entries, lastPalette, sizeof lastPalette) != 0;
    std::memcpy(lastPalette, entries, sizeof lastPalette);
    presented = true;
    // One table for every host, rebuilt here and only here, so no host can keep a stale one.
    if (changed) BuildHostPalette(entries, shown.get());
    shown->changed = changed;
    SeamFramePresented(memory.get(), pitch, width, height, *shown);
    FramePresented(this);
    HostPresent(memory.get(), pitch, width, height, *shown);
    return DD_OK;
}
