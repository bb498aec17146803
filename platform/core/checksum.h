// checksum.h -- the recording's two sums: a 64-bit checksum cheap enough to take of every frame
// (pixels and palette) and of every data file, and CRC-32, which guards each block of the file.
#pragma once

#include <cstddef>
#include <cstdint>

// A running checksum: feed it bytes in any number of pieces, then ask for the sum. Any change to
// a single byte, or bytes moved to other places, changes it; it is not meant to resist someone
// who makes two inputs collide on purpose.
struct Checksum {
    uint64_t sum[4] = {1, 2, 3, 4};       // the words added, per lane
    uint64_t weighted[4] = {0, 0, 0, 0};  // the running sums added: each word weighted by its place
    uint64_t length = 0;
    uint8_t tail[32] = {};  // bytes waiting for a whole 32-byte stripe
    size_t tailLength = 0;
};

void ChecksumAdd(Checksum& checksum, const void* data, size_t size);
uint64_t ChecksumValue(const Checksum& checksum);
uint64_t ChecksumOf(const void* data, size_t size);

// CRC-32 (the polynomial of zip and PNG), continued from crc (0 to start).
uint32_t Crc32(const void* data, size_t size, uint32_t crc = 0);
