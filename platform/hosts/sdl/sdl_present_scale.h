// sdl_present_scale.h -- the surface path's one pass: a finished 8-bit frame expanded through a palette
// table into 32-bit pixels and scaled nearest-neighbour into its rectangle of a window's pixels,
// and the letterbox bars around it. Plain memory, no SDL, so it is tested against a model.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/hosts/sdl/sdl_present_fit.h"

// 32-bit pixels, pitch bytes per row, such as a window surface's.
struct PixelTarget {
    uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

// Which of the frame's columns and rows the rectangle's show: worked out once for a frame size and
// a rectangle, reused by every frame until either changes.
struct ScalePlan {
    int frameWidth = 0;
    int frameHeight = 0;
    FitRect fit;
    int whole = 0;                  // the rectangle is this many times the frame's width, or 0
    std::vector<uint32_t> columns;  // when not whole: per rectangle column, the frame column it shows
    std::vector<uint32_t> rows;     // per frame row: how many of the rectangle's rows show it
};

// Makes plan fit a frame of width by height into fit (nothing to do when it already does). Each
// pixel of the rectangle shows the frame pixel under its centre.
void PlanScale(ScalePlan* plan, int width, int height, const FitRect& fit);

// Writes the frame (pitch bytes per row) through table into the plan's rectangle of target. Each
// frame row is expanded once and copied for the rows that repeat it. fit must lie inside target.
void ScaleFrame(const uint8_t* pixels, int pitch, const uint32_t* table, const ScalePlan& plan,
                const PixelTarget& target);

// Fills everything of target outside fit with colour.
void FillBars(const PixelTarget& target, const FitRect& fit, uint32_t colour);
