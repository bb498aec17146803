// bitmap_reload.cpp -- pictures read again when their files change: into a fresh picture of the
// same size first, so that only a file read whole replaces what the game shows.
#include "display/bitmap_reload.h"

#include <cstring>

#include "common/asset_watch.h"
#include "common/files.h"
#include "common/report.h"
#include "display/bitmap.h"
#include "display/picture.h"

namespace {

// Reads the file into a fresh image of the same size by the loader that read it first, and puts
// the pixels in place only when the file was read whole.
bool ReloadWith(bool (*load)(const char*, Image*), const char* fileName, void* key) {
    Image* image = static_cast<Image*>(key);
    Image* fresh = CreateImage(image->width, image->height);
    if (!fresh) return false;
    bool whole = load(fileName, fresh) && LoadFailure()[0] == '\0';
    if (whole) {
        std::memcpy(image->pixels, fresh->pixels, (size_t)image->width * (size_t)image->height);
        image->flippedRows = fresh->flippedRows;
        whole = WritePixelBlockToSurface(image, image->height);
    } else {
        if (!LoadFailure()[0]) NoteLoadFailure(fileName, "could not be read");
        WriteLoadFailureLine("the last good picture stays");
    }
    DestroyImage(fresh);
    return whole;
}

bool ReloadPicture(const char* fileName, void* key) {
    return ReloadWith(LoadBitmapImage, fileName, key);
}

bool ReloadMappedPicture(const char* fileName, void* key) {
    return ReloadWith(LoadPictureInto, fileName, key);
}

}  // namespace

void WatchPicture(const char* fileName, Image* image) {
    if (AssetWatchOn()) WatchAsset(fileName, image, ReloadPicture);
}

void WatchMappedPicture(const char* fileName, Image* image) {
    if (AssetWatchOn()) WatchAsset(fileName, image, ReloadMappedPicture);
}
