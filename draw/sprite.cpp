// sprite.cpp -- drawing one frame of a sprite sheet, or a whole image, clipped to the target and
// to a clip rectangle before the blit, because BltFast itself does not clip.
#include "draw/sprite.h"

#include <cstdint>

namespace {

DDCOLORKEY s_colourKey;    // handed to SetColorKey by the keyed modes
SpriteSheet s_imageSheet;  // DrawImage's one-frame sheet around the image it is given

// One axis of the clipping, in inclusive bounds: the frame starts at position and is size long;
// the target is extent long; the clip (when given) runs from clipFirst to clipLast. Gives the
// first and last target position drawn and the first frame position they show; false when
// nothing is left. 64-bit, so no position or size can overflow on the way.
bool ClipAxis(int64_t position, int64_t size, int64_t extent, bool clipped, int64_t clipFirst,
              int64_t clipLast, int64_t* first, int64_t* last, int64_t* source) {
    int64_t start = position, end = position + size - 1, skip = 0;
    if (start < 0) {
        skip = -start;
        start = 0;
    }
    if (clipped && clipFirst > start) {
        skip += clipFirst - start;
        start = clipFirst;
    }
    if (end >= extent) end = extent - 1;
    if (clipped && clipLast < end) end = clipLast;
    if (start > end) return false;
    *first = start;
    *last = end;
    *source = skip;
    return true;
}

}  // namespace

void DrawSprite(Image* target, SpriteSheet* sheet, uint8_t frame, int x, int y, const ClipRect* clip,
                unsigned mode, uint32_t colourKey) {
    if (!sheet || !target || !sheet->image || !target->surface || !sheet->image->surface) return;
    if (sheet->frameCount < 1) return;
    bool clipped = clip != nullptr;
    int64_t x0, xLast, srcLeft, y0, yLast, srcTop;
    if (!ClipAxis(x, sheet->frameWidth, target->width, clipped, clipped ? clip->left : 0,
                  clipped ? clip->right : 0, &x0, &xLast, &srcLeft))
        return;
    if (!ClipAxis(y, sheet->frameHeight, target->height, clipped, clipped ? clip->top : 0,
                  clipped ? clip->bottom : 0, &y0, &yLast, &srcTop))
        return;
    srcTop += (int64_t)(frame % sheet->frameCount) * sheet->frameHeight;

    RECT source{(LONG)srcLeft, (LONG)srcTop, (LONG)(srcLeft + (xLast - x0) + 1),
                (LONG)(srcTop + (yLast - y0) + 1)};
    DWORD trans;
    switch (mode) {
        case kDrawOpaque:
            trans = DDBLTFAST_WAIT;
            break;
        case kDrawKeyed:
        case kDrawTransparent:
            trans = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT;
            break;
        case kDrawDestKeyed:
            // Keys on the target's destination colour key; no surface here has one, so the
            // platform refuses the copy and nothing is drawn.
            trans = DDBLTFAST_DESTCOLORKEY | DDBLTFAST_WAIT;
            break;
        default:
            return;
    }
    IDirectDrawSurface* from = sheet->image->surface;
    if (mode != kDrawOpaque) {
        s_colourKey.dwColorSpaceLowValue = colourKey;
        s_colourKey.dwColorSpaceHighValue = colourKey;
        from->SetColorKey(DDCKEY_SRCBLT, &s_colourKey);
    }
    HRESULT result = target->surface->BltFast((DWORD)x0, (DWORD)y0, from, &source, trans);
    // A lost source comes back from its pixel block, a lost target from its own (blank for a frame
    // that is composed on the surface only); then the copy is made once more.
    if (result == DDERR_SURFACELOST && RestoreLostImage(sheet->image) && RestoreLostImage(target))
        target->surface->BltFast((DWORD)x0, (DWORD)y0, from, &source, trans);
}

void DrawImage(Image* target, Image* image, int x, int y, const ClipRect* clip, unsigned mode,
               uint32_t colourKey) {
    if (!image) return;
    s_imageSheet.frameWidth = image->width;
    s_imageSheet.frameHeight = image->height;
    s_imageSheet.image = image;
    s_imageSheet.frameCount = 1;
    DrawSprite(target, &s_imageSheet, 0, x, y, clip, mode, colourKey);
}

void FreeSpriteSheet(SpriteSheet* sheet) {
    if (!sheet) return;
    DestroyImage(sheet->image);
    delete sheet;
}
