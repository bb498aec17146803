// image.h -- offscreen pictures held twice: palette indexes in memory, and a display surface.
#pragma once

#include "platform/platform.h"

struct ClipRect;  // draw/sprite.h

struct Image {
    int width;                    // row length in pixels, a multiple of 4
    int height;                   // number of rows
    unsigned char* pixels;        // width * height palette indexes, row after row
    unsigned char** rows;         // rows[i] = pixels + i * width, row 0 at the top
    IDirectDrawSurface* surface;  // width by height, source colour key 0
};

// A new image, both copies cleared to 0, width raised to a multiple of 4; null on failure.
Image* CreateImage(int width, int height);
void ClearImage(Image* image);
// Sets the pixels inside clip (all of them when clip is null) to colour, in both copies.
void FillImageRect(Image* image, int colour, const ClipRect* clip);
void DestroyImage(Image* image);
