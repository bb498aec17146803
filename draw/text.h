// text.h -- lists of strings drawn with a font sheet, with new lines and word wrap.
#pragma once

#include "draw/sprite.h"

struct TextItem {
    const char* text;  // null ends the list
    int x;
    int y;
};

void DrawTextItems(Image* target, SpriteSheet* font, const TextItem* items, uint8_t clearFirst);
