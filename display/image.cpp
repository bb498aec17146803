// image.cpp -- images: a pixel block with its row table, and an offscreen surface keyed on index 0.
#include "display/image.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "common/asset_watch.h"
#include "common/program.h"
#include "display/device_internal.h"

namespace {

// Colour-fills rect (null: the whole surface), restoring a lost surface and filling again. A
// failing Restore or any other failure ends it; a busy blitter is simply asked again.
void FillSurface(IDirectDrawSurface* surface, RECT* rect, int colour) {
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof fx);
    fx.dwSize = DDBLTFX_SIZE;
    fx.dwFillColor = (DWORD)colour;
    for (;;) {
        HRESULT result = surface->Blt(rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
        if (result == DDERR_WASSTILLDRAWING) continue;
        // Success leaves here too: DD_OK is not DDERR_SURFACELOST, so only a lost surface reaches
        // the restore below and goes round the loop for another fill.
        if (result != DDERR_SURFACELOST) return;
        LogSurfaceLost();
        if (RestoreSurface(surface) != DD_OK) return;
    }
}

// Takes a half-built record too: CreateImage value-initialises it, so arrays not yet made are null
// and delete[] ignores them. The surface is not released here; DestroyImage does that first.
void FreeImageRecord(Image* image) {
    delete[] image->rows;
    delete[] image->pixels;
    delete image;
}

}  // namespace

Image* CreateImage(int width, int height) {
    // The surface needs the device; sizes below one pixel (or too wide to round) make no image.
    if (width < 1 || height < 1 || width > INT_MAX - 3 || !g_directDraw) return nullptr;
    Image* image = new (std::nothrow) Image();
    if (!image) return nullptr;
    // A width of 5 leaves a remainder of 1 and grows by 3 to 8, while 8 stays as it is; the
    // INT_MAX - 3 bound above keeps this sum from overflowing.
    if (width % 4 != 0) width += 4 - width % 4;
    image->width = width;
    image->height = height;

    image->pixels = new (std::nothrow) unsigned char[(size_t)width * (size_t)height];
    if (!image->pixels) {
        FreeImageRecord(image);
        return nullptr;
    }
    image->rows = new (std::nothrow) unsigned char*[(size_t)height];
    if (!image->rows) {
        FreeImageRecord(image);
        return nullptr;
    }
    for (int i = 0; i < height; ++i) image->rows[i] = image->pixels + (size_t)i * (size_t)width;

    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = DDSURFACEDESC_SIZE;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    desc.dwWidth = (DWORD)width;
    desc.dwHeight = (DWORD)height;
    IDirectDrawSurface* surface = nullptr;
    // image->surface is set only after success, so on failure the record holds nothing to release.
    if (g_directDraw->CreateSurface(&desc, &surface, nullptr) != DD_OK) {
        FreeImageRecord(image);
        ShutdownDisplay(kErrorCreateBitmapSurface);
        return nullptr;
    }
    image->surface = surface;

    DDCOLORKEY key;
    key.dwColorSpaceLowValue = 0;
    key.dwColorSpaceHighValue = 0;
    surface->SetColorKey(DDCKEY_SRCBLT, &key);
    // new[] left the block uninitialised and a fresh surface has no defined contents, so both
    // copies are set before the image is handed out.
    ClearImage(image);
    return image;
}

void ClearImage(Image* image) {
    if (!image) return;
    for (int i = 0; i < image->height; ++i) std::memset(image->rows[i], 0, (size_t)image->width);
    FillSurface(image->surface, nullptr, 0);
}

void FillImageRect(Image* image, int colour, const ClipRect* clip) {
    if (!image) return;
    // Bounds here are inclusive, while a RECT ends one past its last pixel. On an image 8 wide, a
    // clip from 2 to 5 sets 4 bytes a row and gives a RECT from 2 to 6.
    int left = 0, right = image->width - 1, top = 0, bottom = image->height - 1;
    if (clip) {
        if (clip->left > left) left = clip->left;
        if (clip->right < right) right = clip->right;
        if (right < left) return;
        if (clip->top > top) top = clip->top;
        if (clip->bottom < bottom) bottom = clip->bottom;
        if (bottom < top) return;
    }
    for (int y = top; y <= bottom; ++y)
        std::memset(image->rows[y] + left, colour, (size_t)(right - left + 1));
    RECT rect{left, top, right + 1, bottom + 1};
    FillSurface(image->surface, &rect, colour);
}

bool WritePixelBlockToSurface(Image* image, int rowCount) {
    DDSURFACEDESC desc;
    for (;;) {
        // The description is filled afresh for each try, since Lock writes into it and needs
        // dwSize set beforehand.
        std::memset(&desc, 0, sizeof desc);
        desc.dwSize = DDSURFACEDESC_SIZE;
        HRESULT result = image->surface->Lock(nullptr, &desc, DDLOCK_SURFACEMEMORYPTR | DDLOCK_WAIT, nullptr);
        if (result == DD_OK) break;
        LogDisplayError(result);
        if (result != DDERR_SURFACELOST) return false;
        if (RestoreSurface(image->surface) != DD_OK) return false;
    }
    unsigned char* surfaceRow = static_cast<unsigned char*>(desc.lpSurface);
    for (int r = 0; r < rowCount; ++r) {
        // With flippedRows at 4, surface rows 0 to 3 take block rows 3, 2, 1, 0, and row 4 takes
        // row 4. rowCount must stay within the image's height, the length of rows.
        int from = r < image->flippedRows ? image->flippedRows - 1 - r : r;
        std::memcpy(surfaceRow, image->rows[from], (size_t)image->width);
        // The surface's pitch may be wider than a row, so the step is lPitch while only width
        // bytes are copied.
        surfaceRow += desc.lPitch;
    }
    image->surface->Unlock(nullptr);
    return true;
}

bool KeepSurfaceInPixelBlock(Image* image) {
    if (!image || !image->surface) return false;
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = DDSURFACEDESC_SIZE;
    // A lost surface is not restored here: a restored one has no defined contents, and copying it
    // would overwrite the good block.
    if (image->surface->Lock(nullptr, &desc, DDLOCK_SURFACEMEMORYPTR | DDLOCK_WAIT, nullptr) != DD_OK)
        return false;
    const unsigned char* surfaceRow = static_cast<const unsigned char*>(desc.lpSurface);
    for (int r = 0; r < image->height; ++r) {
        // The mirroring is its own inverse, so the formula of WritePixelBlockToSurface serves in
        // this direction as well.
        int to = r < image->flippedRows ? image->flippedRows - 1 - r : r;
        std::memcpy(image->rows[to], surfaceRow, (size_t)image->width);
        surfaceRow += desc.lPitch;
    }
    image->surface->Unlock(nullptr);
    return true;
}

bool RestoreLostImage(Image* image) {
    if (!image || !image->surface || image->surface->IsLost() != DDERR_SURFACELOST) return true;
    LogSurfaceLost();
    if (RestoreSurface(image->surface) != DD_OK) return false;
    return WritePixelBlockToSurface(image, image->height);
}

void DestroyImage(Image* image) {
    if (!image) return;
    // ForgetAsset gets the pointer while the image still exists, and the surface is released
    // before the record that holds its pointer goes.
    ForgetAsset(image);
    if (image->surface) image->surface->Release();
    FreeImageRecord(image);
}
