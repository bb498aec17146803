// bitmap.h -- 8-bit BMP files into images and the screen palette; colour questions on the palette.
#pragma once

#include "display/image.h"

extern PALETTEENTRY g_paletteTable[256];

bool LoadBitmapImage(const char* fileName, Image* image);
bool LoadBitmapPalette(const char* fileName);
void SetBlackPalette();
void GetPaletteColour(int index, BYTE* red, BYTE* green, BYTE* blue);
int FindNearestColour(BYTE red, BYTE green, BYTE blue);
