// checksum.cpp -- the frame and file checksum (four lanes of sums and sums of sums, which the
// compiler turns into vector additions) and a table-driven CRC-32.
#include "platform/core/checksum.h"

#include <array>
#include <cstring>

namespace {

constexpr size_t kStripe = 32;

// One stripe of four words: each lane adds its word, and then its running sum, so a word counts
// once in the sum and once for every stripe after it in the weighted sum.
inline void AddStripes(Checksum& c, const uint8_t* bytes, size_t stripes) {
    uint64_t s0 = c.sum[0], s1 = c.sum[1], s2 = c.sum[2], s3 = c.sum[3];
    uint64_t w0 = c.weighted[0], w1 = c.weighted[1], w2 = c.weighted[2], w3 = c.weighted[3];
    for (size_t i = 0; i < stripes; i++, bytes += kStripe) {
        uint64_t word[4];
        std::memcpy(word, bytes, sizeof word);
        s0 += word[0], s1 += word[1], s2 += word[2], s3 += word[3];
        w0 += s0, w1 += s1, w2 += s2, w3 += s3;
    }
    c.sum[0] = s0, c.sum[1] = s1, c.sum[2] = s2, c.sum[3] = s3;
    c.weighted[0] = w0, c.weighted[1] = w1, c.weighted[2] = w2, c.weighted[3] = w3;
}

inline uint64_t Mix(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ull;
    return x ^ (x >> 33);
}

std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; i++) {
        uint32_t c = i;
        for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
const std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

}  // namespace

void ChecksumAdd(Checksum& c, const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    c.length += size;
    if (c.tailLength) {
        size_t take = kStripe - c.tailLength < size ? kStripe - c.tailLength : size;
        std::memcpy(c.tail + c.tailLength, bytes, take);
        c.tailLength += take;
        bytes += take;
        size -= take;
        if (c.tailLength < kStripe) return;
        AddStripes(c, c.tail, 1);
        c.tailLength = 0;
    }
    AddStripes(c, bytes, size / kStripe);
    bytes += size / kStripe * kStripe;
    c.tailLength = size % kStripe;
    std::memcpy(c.tail, bytes, c.tailLength);
}

uint64_t ChecksumValue(const Checksum& checksum) {
    Checksum c = checksum;
    // The last part stripe counts as a stripe padded with zeros; the length tells the padding apart.
    if (c.tailLength) {
        std::memset(c.tail + c.tailLength, 0, kStripe - c.tailLength);
        AddStripes(c, c.tail, 1);
    }
    uint64_t value = Mix(c.length);
    for (int i = 0; i < 4; i++)
        value = Mix(value ^ Mix(c.sum[i] + (uint64_t)i) ^ Mix(c.weighted[i] ^ ~(uint64_t)i));
    return value;
}

uint64_t ChecksumOf(const void* data, size_t size) {
    Checksum c;
    ChecksumAdd(c, data, size);
    return ChecksumValue(c);
}

uint32_t Crc32(const void* data, size_t size, uint32_t crc) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    crc = ~crc;
    for (size_t i = 0; i < size; i++) crc = kCrcTable[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
