// screenshot.cpp -- reads the binary PPMs that the window tests take with ImageMagick's import.
#include "tools/scenecheck/screenshot.h"

#include <cctype>
#include <cstdio>

namespace {

// The next decimal number of a PPM's header after white space and comments; -1 where there is none.
long HeaderNumber(const std::vector<uint8_t>& file, size_t* at) {
    // A comment is skipped up to its newline, which the next pass takes as white space, so several
    // comments may follow each other.
    while (*at < file.size()) {
        if (std::isspace(file[*at])) {
            ++*at;
        } else if (file[*at] == '#') {
            while (*at < file.size() && file[*at] != '\n') ++*at;
        } else {
            break;
        }
    }
    // -1 also marks that no digit has been read yet. The limit in the loop stops after six digits
    // at most, long before a long could overflow.
    long value = -1;
    while (*at < file.size() && std::isdigit(file[*at]) && value < 100000)
        value = (value < 0 ? 0 : value * 10) + (file[(*at)++] - '0');
    return value;
}

}  // namespace

bool ParseScreenshot(const std::vector<uint8_t>& file, Screenshot* shot, std::string* why) {
    if (file.size() < 2 || file[0] != 'P' || file[1] != '6') {
        *why = "is no binary PPM (P6)";
        return false;
    }
    size_t at = 2;
    // The three reads run in this order, each moving at past its number.
    long width = HeaderNumber(file, &at), height = HeaderNumber(file, &at), maximum = HeaderNumber(file, &at);
    // One white space character ends the header.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || maximum < 0 || at >= file.size() ||
        !std::isspace(file[at])) {
        *why = "has no PPM header of a width, a height and a largest value";
        return false;
    }
    if (maximum != 255) {
        *why = "is not 8 bits a channel (largest value " + std::to_string(maximum) + ", not 255)";
        return false;
    }
    // Exactly one byte is skipped, since a first pixel byte of 10 or 32 would also look like white
    // space.
    at++;
    size_t count = (size_t)width * (size_t)height;
    // The header check left at inside the file, so the subtraction cannot wrap below zero. Bytes
    // after the last pixel are ignored.
    if (file.size() - at < 3 * count) {
        *why = "is cut short: " + std::to_string(file.size() - at) + " bytes of pixels for " +
               std::to_string(width) + " by " + std::to_string(height);
        return false;
    }
    // The caller's screenshot is written only from here on, so a refused file leaves it as it was.
    shot->width = (int)width;
    shot->height = (int)height;
    shot->pixels.resize(count);
    for (size_t i = 0; i < count; i++, at += 3)
        shot->pixels[i] = (uint32_t)file[at] << 16 | (uint32_t)file[at + 1] << 8 | file[at + 2];
    return true;
}

bool ReadScreenshot(const char* name, Screenshot* shot, std::string* why) {
    FILE* f = std::fopen(name, "rb");
    if (!f) {
        *why = "cannot be read";
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // must be asked before fclose.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        *why = "cannot be read";
        return false;
    }
    return ParseScreenshot(bytes, shot, why);
}
