// bitmap.h -- 8-bit BMP files into images and the screen palette; colour questions on the palette.
#pragma once

#include "display/image.h"

// The program's copy of the screen palette.
extern PALETTEENTRY g_paletteTable[256];

// Reads an 8-bit uncompressed BMP whose row length is the image's width and whose height is at most
// the image's into the pixel block (the file's bottom-up rows as stored) and, upright, into the
// surface. False when the file cannot be read as one or does not fit (nothing changes then), or
// when the surface cannot be locked. A file cut short gives the rows it holds and true, with its
// cause noted (LoadFailure in common/files.h) for the caller's line.
bool LoadBitmapImage(const char* fileName, Image* image);
// Sets g_paletteTable to the 3-3-2 default, then to the file's colour table, and makes it the
// screen palette. False when the file cannot be read as an 8-bit BMP (the default stays in the
// table but is not applied).
bool LoadBitmapPalette(const char* fileName);
// Makes every entry black, in the table and on the screen.
void SetBlackPalette();
// The colour of entry index of g_paletteTable; black outside 0 to 255. Null outputs are skipped.
void GetPaletteColour(int index, BYTE* red, BYTE* green, BYTE* blue);
// The index of the entry nearest the colour (squared distance; the lowest index on a tie).
int FindNearestColour(BYTE red, BYTE green, BYTE blue);

struct DecodedPicture;
// Reads an 8-bit BMP of any size and palette (bottom-up or top-down rows) into out, each pixel the
// colour of its entry in the file's own table, opaque, but index 0, the colour key, which is fully
// transparent. False, with the cause noted and out emptied, for a file that is not one whole such
// picture.
bool ReadBitmapPicture(const char* fileName, DecodedPicture* out);
