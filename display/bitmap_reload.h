// bitmap_reload.h -- a picture read again when its file changes, while the game's files are
// watched (common/asset_watch.h).
#pragma once

#include "display/image.h"

// Notes that image was loaded from fileName. When the file changes it is read into a picture of
// the same size first, and only a picture read whole replaces the image's: a file broken or still
// being written keeps the last good one, with a line saying why.
void WatchPicture(const char* fileName, Image* image);
// The same for a picture mapped to the screen palette (display/picture.h: a PNG, or a BMP in a
// palette of its own), read again the same way, mapped to the palette of the moment.
void WatchMappedPicture(const char* fileName, Image* image);
