// sprite.h -- sprite sheets and clipped drawing of frames and whole images.
#pragma once

#include <cstdint>

#include "display/clip.h"
#include "display/image.h"

// Frames of equal size stacked vertically in one image, which the sheet owns.
struct SpriteSheet {
    int frameWidth;
    int frameHeight;
    Image* image;
    int frameCount;  // at least 1
};

// Drawing modes: 0 opaque; 1 and 2 skip source pixels equal to the colour key; 3 reserved
// (keys on the target's destination colour key, which no surface has); any other draws nothing.
enum DrawMode : unsigned {
    kDrawOpaque = 0,
    kDrawKeyed = 1,
    kDrawTransparent = 2,
    kDrawDestKeyed = 3,
};

// Draws frame (taken modulo frameCount) of sheet with its top-left corner at (x, y) on target's
// surface, clipped to the target and to clip (none: the target only); in the keyed modes colourKey
// becomes the sheet's source colour key. Draws nothing for a missing argument, an unknown mode or
// a frame clipped away entirely; the target's pixel block is not touched.
void DrawSprite(Image* target, SpriteSheet* sheet, uint8_t frame, int x, int y, const ClipRect* clip,
                unsigned mode, uint32_t colourKey);
// Draws the whole of image as DrawSprite draws one frame.
void DrawImage(Image* target, Image* image, int x, int y, const ClipRect* clip, unsigned mode,
               uint32_t colourKey);
// Destroys the sheet's image and the sheet; null is ignored.
void FreeSpriteSheet(SpriteSheet* sheet);
