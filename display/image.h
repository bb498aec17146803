// image.h -- offscreen pictures held twice: palette indexes in memory, and a display surface.
#pragma once

#include "display/clip.h"
#include "platform/platform.h"

struct Image {
    int width;                    // row length in pixels, a multiple of 4
    int height;                   // number of rows
    unsigned char* pixels;        // width * height palette indexes, row after row
    unsigned char** rows;         // rows[i] = pixels + i * width, row 0 at the top
    IDirectDrawSurface* surface;  // width by height, source colour key 0
    // How the pixel block maps onto the surface: its first flippedRows rows are the surface's top
    // rows in reverse order (the bitmap loader keeps a file's bottom-up rows); the rest match row
    // for row. 0 for an image whose block is upright.
    int flippedRows;
};

// A new image, both copies cleared to 0, width raised to a multiple of 4; null without a display
// device or on failure. A surface that cannot be made shuts the display down with its box.
Image* CreateImage(int width, int height);
// Sets both copies to 0; null is ignored.
void ClearImage(Image* image);
// Sets the pixels inside clip (all of them when clip is null) to colour, in both copies.
void FillImageRect(Image* image, int colour, const ClipRect* clip);
// Releases the surface and frees the image; null is ignored.
void DestroyImage(Image* image);
// Copies the first rowCount rows of the pixel block into the surface as flippedRows says. A lost
// surface is logged, restored and locked again; false when it cannot be restored or locked.
bool WritePixelBlockToSurface(Image* image, int rowCount);
// Copies the surface into the pixel block (the reverse of WritePixelBlockToSurface, all rows), so
// that what was drawn on the surface alone survives its loss; false, keeping nothing, when the
// surface cannot be locked.
bool KeepSurfaceInPixelBlock(Image* image);
// A lost surface is restored and written again from the pixel block, with the line "Surface
// Lost." in the log; false when the surface is lost and stays so. Drawing on an image whose
// surface was lost (switching away from the full-screen display loses them) calls this first.
bool RestoreLostImage(Image* image);
