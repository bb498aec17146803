// surfaces.h -- moving pixels in and out of SDL2's surfaces, for benchmarks that draw the same
// picture on both sides and compare the results; ours go through tests/support/surfaces.h.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/support/surfaces.h"

// An INDEX8 SDL surface on the given palette holding the pixels.
inline SDL_Surface* MakeIndex8Surface(SDL_Palette* palette, int width, int height,
                                      const std::vector<uint8_t>& pixels) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_SetSurfacePalette(surface, palette);
    for (int y = 0; y < height; y++)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + (size_t)y * surface->pitch,
                    &pixels[(size_t)y * width], width);
    return surface;
}

inline std::vector<uint8_t> SdlSurfacePixels(const SDL_Surface* surface) {
    std::vector<uint8_t> out((size_t)surface->w * surface->h);
    for (int y = 0; y < surface->h; y++)
        std::memcpy(&out[(size_t)y * surface->w],
                    static_cast<const uint8_t*>(surface->pixels) + (size_t)y * surface->pitch, surface->w);
    return out;
}
