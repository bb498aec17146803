// blit.h -- the pixel loops behind BltFast and colour fills on 8-bit surfaces. Every loop steps
// rows by the pitch it is given; none clips, callers pass rectangles already checked.
#pragma once

#include <cstdint>

// Opaque copy, whole rows at a time. Source and destination may overlap (the same surface): rows
// are taken in the order that reads each one before it is overwritten.
void BlitCopy(const uint8_t* source, int sourcePitch, uint8_t* dest, int destPitch, int width, int height);

// Copy that leaves the destination pixel wherever the source pixel equals key. The two regions
// must not overlap.
void BlitSourceKey(const uint8_t* source, int sourcePitch, uint8_t* dest, int destPitch, int width,
                   int height, uint8_t key);

// Copy only onto destination pixels that equal destKey, and (with useSourceKey) only source pixels
// that differ from sourceKey. The two regions must not overlap.
void BlitDestKey(const uint8_t* source, int sourcePitch, uint8_t* dest, int destPitch, int width, int height,
                 uint8_t destKey, bool useSourceKey, uint8_t sourceKey);

void FillBytes(uint8_t* dest, int destPitch, int width, int height, uint8_t value);
