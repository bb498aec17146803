// gifthin.cpp -- a GIF made smaller for a page, keeping its pace: every Nth frame, each held for
// the frames it stands for, and the picture halved (the top-left pixel of each 2 by 2) when asked.
// The palette stays exact. The README's moving pictures are made with it from a replay's GIF.
//
//   gifthin IN.gif OUT.gif EVERY [half]
#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/support/pictures.h"

namespace {

int Usage() {
    std::fputs("usage: gifthin IN.gif OUT.gif EVERY [half]\n", stderr);
    return 2;
}

// The colours a frame is shown through: its own table, or the file's.
void ColoursOf(const GifFileType* gif, const SavedImage& image, HostColour* colours) {
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    for (int c = 0; c < 256; ++c) {
        GifColorType colour = map && c < map->ColorCount ? map->Colors[c] : GifColorType{0, 0, 0};
        colours[c] = {colour.Red, colour.Green, colour.Blue};
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) return Usage();
    int every = std::atoi(argv[3]);
    bool half = argc == 5 && std::strcmp(argv[4], "half") == 0;
    if (every < 1 || (argc == 5 && !half)) return Usage();
    int code = 0;
    GifFileType* gif = DGifOpenFileName(argv[1], &code);
    if (!gif || DGifSlurp(gif) == GIF_ERROR) {
        std::fprintf(stderr, "gifthin: %s: %s\n", argv[1], GifErrorString(gif ? gif->Error : code));
        return 1;
    }
    const int width = gif->SWidth, height = gif->SHeight;
    const int outWidth = half ? width / 2 : width, outHeight = half ? height / 2 : height;
    std::vector<uint8_t> canvas((size_t)width * height, 0), out((size_t)outWidth * outHeight);
    GifWriter writer;
    std::string error;
    if (!writer.Open(argv[2], &error)) {
        std::fprintf(stderr, "gifthin: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    HostColour colours[256];
    int delay = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height && d.Top + y < height; ++y)
            std::memcpy(&canvas[(size_t)(d.Top + y) * width + d.Left], image.RasterBits + (size_t)y * d.Width,
                        (size_t)std::min(d.Width, width - d.Left));
        GraphicsControlBlock control;
        int shown = DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK ? control.DelayTime : 0;
        if (i % every == 0) {
            // The frame before is written now that its time is known: its own and the skipped ones'.
            if (i > 0 && !writer.Add({out.data(), outWidth, outWidth, outHeight, colours}, delay, &error))
                break;
            delay = 0;
            ColoursOf(gif, image, colours);
            for (int y = 0; y < outHeight; ++y)
                for (int x = 0; x < outWidth; ++x)
                    out[(size_t)y * outWidth + x] =
                        canvas[(size_t)(half ? 2 * y : y) * width + (half ? 2 * x : x)];
        }
        delay += shown;
    }
    bool ok = error.empty() &&
              writer.Add({out.data(), outWidth, outWidth, outHeight, colours}, delay, &error) &&
              writer.Close(&error);
    DGifCloseFile(gif, &code);
    if (!ok) {
        std::fprintf(stderr, "gifthin: %s: %s\n", argv[2], error.c_str());
        return 1;
    }
    return 0;
}
