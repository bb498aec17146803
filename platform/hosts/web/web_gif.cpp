// web_gif.cpp -- the GIF file: its header and the first frame's colours as the file's, a loop for
// ever, then per frame its delay, its place and, where its colours differ, its own table, and its
// indexes LZW-coded in blocks of at most 255 bytes.
#include "platform/hosts/web/web_gif.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

void Put16(std::vector<uint8_t>& out, int value) {
    out.push_back((uint8_t)value);
    out.push_back((uint8_t)(value >> 8));
}

void PutColours(std::vector<uint8_t>& out, const HostColour* colours) {
    for (int i = 0; i < 256; ++i) out.insert(out.end(), {colours[i].red, colours[i].green, colours[i].blue});
}

// Codes of 9 to 12 bits, low bits first, gathered into blocks of at most 255 bytes.
struct BitWriter {
    std::vector<uint8_t>& out;
    uint32_t bits = 0;
    int count = 0;
    uint8_t block[255];
    int used = 0;
    void Byte(uint8_t byte) {
        block[used++] = byte;
        if (used == 255) Flush();
    }
    void Flush() {
        if (!used) return;
        out.push_back((uint8_t)used);
        out.insert(out.end(), block, block + used);
        used = 0;
    }
    void Code(uint32_t code, int size) {
        bits |= code << count;
        count += size;
        while (count >= 8) {
            Byte((uint8_t)bits);
            bits >>= 8;
            count -= 8;
        }
    }
    void End() {
        if (count > 0) Byte((uint8_t)bits);
        Flush();
        out.push_back(0);  // the blocks' end
    }
};

}  // namespace

void GifEncoder::Compress(const PictureFrame& frame) {
    constexpr uint32_t kClear = 256, kEnd = 257, kEmpty = 0xFFFFFFFFu;
    // The strings coded so far, open-addressed by (prefix << 8 | index), each slot that key << 12 |
    // its code. 8192 slots (32 KiB, which stay in the cache) for at most 3838 strings before the
    // table is cleared: never half full, so a probe is short.
    constexpr uint32_t kSlots = 8192;
    table_.assign(kSlots, kEmpty);
    uint32_t* table = table_.data();
    out_.push_back(8);  // the least code size: 8-bit indexes
    BitWriter bits{out_, 0, 0, {}, 0};
    uint32_t next = kEnd;
    int size = 9;
    bits.Code(kClear, size);
    uint32_t prefix = frame.pixels[0];
    for (int y = 0; y < frame.height; ++y) {
        const uint8_t* row = frame.pixels + (ptrdiff_t)y * frame.pitch;
        for (int x = y == 0 ? 1 : 0; x < frame.width; ++x) {
            uint32_t key = prefix << 8 | row[x];
            uint32_t slot = (key * 2654435761u) >> 19;
            uint32_t entry;
            while ((entry = table[slot]) != kEmpty && entry >> 12 != key) slot = (slot + 1) & (kSlots - 1);
            if (entry != kEmpty) {
                prefix = entry & 0xFFF;
                continue;
            }
            bits.Code(prefix, size);
            table[slot] = key << 12 | ++next;
            if (next >= (1u << size) && size < 12) ++size;
            if (next == 4095) {
                bits.Code(kClear, size);
                std::fill(table_.begin(), table_.end(), kEmpty);
                next = kEnd;
                size = 9;
            }
            prefix = row[x];
        }
    }
    bits.Code(prefix, size);
    bits.Code(kEnd, size);
    bits.End();
}

bool GifEncoder::Add(const PictureFrame& frame, int delay) {
    if (frames_ == 0) {
        if (frame.width < 1 || frame.height < 1 || frame.width > 65535 || frame.height > 65535) return false;
        width_ = frame.width;
        height_ = frame.height;
        std::memcpy(global_, frame.colours, sizeof global_);
        static const char kHeader[] = "GIF89a";
        out_.assign(kHeader, kHeader + 6);
        Put16(out_, width_);
        Put16(out_, height_);
        out_.insert(out_.end(), {0xF7, 0, 0});  // a table of 256 colours, 8 bits each
        PutColours(out_, global_);
        static const uint8_t kLoop[] = {0x21, 0xFF, 11,  'N', 'E', 'T', 'S', 'C', 'A', 'P',
                                        'E',  '2',  '.', '0', 3,   1,   0,   0,   0};
        out_.insert(out_.end(), kLoop, kLoop + sizeof kLoop);
    }
    if (frame.width != width_ || frame.height != height_) return false;
    if (delay < 0) delay = 0;
    if (delay > 65535) delay = 65535;
    out_.insert(out_.end(), {0x21, 0xF9, 4, 1 << 2});  // drawn over what came before
    Put16(out_, delay);
    out_.insert(out_.end(), {0, 0});
    out_.push_back(0x2C);
    Put16(out_, 0);
    Put16(out_, 0);
    Put16(out_, width_);
    Put16(out_, height_);
    bool local = std::memcmp(frame.colours, global_, sizeof global_) != 0;
    out_.push_back(local ? 0x87 : 0);
    if (local) PutColours(out_, frame.colours);
    Compress(frame);
    ++frames_;
    return true;
}

std::vector<uint8_t> GifEncoder::Finish() {
    std::vector<uint8_t> file;
    if (frames_ == 0) return file;
    out_.push_back(0x3B);
    file.swap(out_);
    frames_ = 0;
    return file;
}
