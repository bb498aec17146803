// screenshot.h -- a screenshot as scenecheck reads it: a binary PPM (P6, 8 bits a channel) of any
// size, each pixel as 0xRRGGBB, rows from the top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// The picture in the named file; false, with why set to one line, for a missing, truncated or
// other file.
bool ReadScreenshot(const char* name, Screenshot* shot, std::string* why);
// The same from the file's bytes.
bool ParseScreenshot(const std::vector<uint8_t>& file, Screenshot* shot, std::string* why);
