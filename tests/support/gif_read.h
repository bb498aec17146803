// gif_read.h -- a GIF read back by giflib's decoder, every frame whole (each image drawn over the
// picture so far) with the colours it is shown through and its delay: for the tests of the GIF
// writers. Inline, so that only the tests that include it link giflib.
#pragma once

#include <gif_lib.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/hosts/host.h"

// A frame as a viewer sees it: the indexes, the colours they are shown through, and how long.
struct Decoded {
    std::vector<uint8_t> indexes;
    std::vector<HostColour> colours;  // 256
    int delay = 0;
    bool local = false;  // the frame carried its own colour table
};

struct DecodedGif {
    int width = 0, height = 0;
    std::vector<Decoded> frames;
    std::string error;
};

// Every frame whole, as giflib reads the file: each image drawn over the picture so far.
inline DecodedGif Decode(const std::string& path) {
    DecodedGif out;
    int code = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
    if (!gif) {
        out.error = GifErrorString(code);
        return out;
    }
    if (DGifSlurp(gif) == GIF_ERROR) {
        out.error = GifErrorString(gif->Error);
        DGifCloseFile(gif, &code);
        return out;
    }
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    std::vector<uint8_t> canvas((size_t)out.width * out.height, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& d = image.ImageDesc;
        for (int y = 0; y < d.Height; ++y)
            std::memcpy(&canvas[(size_t)(d.Top + y) * out.width + d.Left],
                        image.RasterBits + (size_t)y * d.Width, (size_t)d.Width);
        Decoded frame;
        frame.indexes = canvas;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        frame.local = d.ColorMap != nullptr;
        for (int c = 0; c < 256; ++c) {
            GifColorType colour = c < map->ColorCount ? map->Colors[c] : GifColorType{0, 0, 0};
            frame.colours.push_back({colour.Red, colour.Green, colour.Blue});
        }
        GraphicsControlBlock control;
        if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) frame.delay = control.DelayTime;
        out.frames.push_back(std::move(frame));
    }
    DGifCloseFile(gif, &code);
    return out;
}
