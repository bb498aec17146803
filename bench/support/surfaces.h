// surfaces.h -- moving pixels in and out of our surfaces and SDL2's, for benchmarks that draw the
// same picture on both sides and compare the results.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/platform.h"

// Writes width by height indexes (row after row) into a surface through a lock, by its pitch.
inline void WriteSurfacePixels(IDirectDrawSurface* surface, int width, int height,
                               const std::vector<uint8_t>& pixels) {
    DDSURFACEDESC lock = {};
    lock.dwSize = DDSURFACEDESC_SIZE;
    if (surface->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr) != DD_OK) return;
    for (int y = 0; y < height; y++)
        std::memcpy(static_cast<uint8_t*>(lock.lpSurface) + (size_t)y * lock.lPitch,
                    &pixels[(size_t)y * width], width);
    surface->Unlock(nullptr);
}

// The surface's width by height indexes, row after row without the pitch's padding.
inline std::vector<uint8_t> ReadSurfacePixels(IDirectDrawSurface* surface, int width, int height) {
    std::vector<uint8_t> out;
    DDSURFACEDESC lock = {};
    lock.dwSize = DDSURFACEDESC_SIZE;
    if (surface->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr) != DD_OK) return out;
    out.resize((size_t)width * height);
    for (int y = 0; y < height; y++)
        std::memcpy(&out[(size_t)y * width], static_cast<uint8_t*>(lock.lpSurface) + (size_t)y * lock.lPitch,
                    width);
    surface->Unlock(nullptr);
    return out;
}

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
