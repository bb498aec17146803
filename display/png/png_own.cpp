// png_own.cpp -- our own PNG reader, for the builds that cannot link libpng: the chunks with their
// CRCs, an inflate of the zlib stream with its Adler-32, the row filters, Adam7 interlacing, and
// every colour type widened to red, green, blue, alpha as libpng widens it.
#include <cstring>

#include "display/png/png_reader.h"

namespace {

// Reading stops at the first fault; its cause is kept for the caller's line. The browser build
// has no exceptions, so each step returns early once a fault is set.
struct Reading {
    const char* fault = nullptr;
    bool Fail(const char* why) {
        // The first cause wins, since later steps may run on zeros and fail in turn with a less
        // telling message. The fixed false lets a caller return the result directly.
        if (!fault) fault = why;
        return false;
    }
};

uint32_t Read32(const uint8_t* p) {
    // Most significant byte first, as PNG stores its numbers and zlib its checksum: 00 00 01 00
    // reads as 256.
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

uint32_t Crc32(const uint8_t* data, size_t size) {
    static uint32_t table[256];
    static bool made = false;
    if (!made) {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        made = true;
    }
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The inflate: a bit reader over the joined image data, canonical Huffman codes decoded one bit
// length at a time, and an output that refuses to grow past the size the header promised.
class Inflater {
public:
    // The input is held by reference, so the vector must outlive this object. Run moves the output
    // away, so one Inflater serves one stream.
    Inflater(const std::vector<uint8_t>& in, size_t limit, Reading* reading)
        : in_(in), limit_(limit), reading_(reading) {}

    // The whole stream inflated; empty with the fault set when it cannot be.
    std::vector<uint8_t> Run() {
        if (!Stream()) out_.clear();
        return std::move(out_);
    }

private:
    bool Stream() {
        if (in_.size() < 2) return Fail("image data cut short");
        unsigned cmf = in_[0], flg = in_[1];
        // The low four bits must name deflate (8), the high four a window of at most 32K, the two
        // bytes together must be a multiple of 31, and no preset dictionary may be asked for. 78
        // 9C passes: 30876 is 31 * 996.
        if ((cmf & 15) != 8 || (cmf >> 4) > 7 || (cmf * 256 + flg) % 31 != 0 || (flg & 0x20))
            return Fail("image data not a zlib stream");
        position_ = 2;
        bool last;
        do {
            // At the end of the input Bits returns 0, so last would stay false for ever; the fault
            // test at the bottom ends the loop.
            last = Bits(1);
            switch (Bits(2)) {
                case 0:
                    Stored();
                    break;
                case 1:
                    Fixed();
                    break;
                case 2:
                    Dynamic();
                    break;
                default:
                    Fail("image data with a bad deflate block");
            }
            if (reading_->fault) return false;
        } while (!last);
        bitCount_ = 0;  // the checksum starts on the next whole byte
        if (position_ + 4 > in_.size()) return Fail("image data cut short");
        // a sums the bytes starting from 1 and b sums each a. The remainder is taken at each step,
        // so neither can overflow; b is stored in the upper half.
        uint32_t a = 1, b = 0;
        for (uint8_t byte : out_) {
            a = (a + byte) % 65521;
            b = (b + a) % 65521;
        }
        if (Read32(&in_[position_]) != (b << 16 | a)) return Fail("image data with a bad checksum");
        return true;
    }

    bool Fail(const char* why) { return reading_->Fail(why); }
    struct Huffman {
        // count[n] is how many symbols have codes of n bits, with count[0] the unused ones; symbol
        // lists the used ones by code length, then by value. Its 320 slots hold the largest
        // alphabet here, 288.
        uint16_t count[16];
        uint16_t symbol[320];
    };

    // Takes bits from the low end of each byte. From an empty buffer, Bits(3) loads B5 (10110101),
    // returns 101 = 5 and keeps the other five bits. Fewer than 8 bits are left after a call, so
    // even the 13 extra bits of a distance fit in 32.
    unsigned Bits(int need) {
        uint32_t value = bitBuffer_;
        while (bitCount_ < need) {
            if (position_ >= in_.size()) {
                Fail("image data cut short");
                bitBuffer_ = 0;
                bitCount_ = 0;
                return 0;
            }
            value |= (uint32_t)in_[position_++] << bitCount_;
            bitCount_ += 8;
        }
        bitBuffer_ = value >> need;
        bitCount_ -= need;
        return value & ((1u << need) - 1);
    }

    bool Put(uint8_t byte) {
        // limit_ is the exact size Decode worked out from the header, so a small file cannot swell
        // the output past it.
        if (out_.size() >= limit_) return Fail("more image data than the picture holds");
        out_.push_back(byte);
        return true;
    }

    void Stored() {
        // A stored block starts on a whole byte. At most 7 bits of an already loaded byte are
        // waiting, so dropping them is enough and position_ needs no step back.
        bitBuffer_ = 0;
        bitCount_ = 0;
        if (position_ + 4 > in_.size()) {
            Fail("image data cut short");
            return;
        }
        // These two are low byte first, unlike Read32's numbers. The second must be the complement
        // of the first: a length of 5 goes with FFFA.
        unsigned length = in_[position_] | in_[position_ + 1] << 8;
        unsigned check = in_[position_ + 2] | in_[position_ + 3] << 8;
        position_ += 4;
        if (length != (~check & 0xFFFF)) {
            Fail("image data with a bad stored block");
            return;
        }
        if (position_ + length > in_.size()) {
            Fail("image data cut short");
            return;
        }
        for (unsigned i = 0; i < length; ++i)
            if (!Put(in_[position_ + i])) return;
        position_ += length;
    }

    // Builds the code from its lengths; an over-full set is refused, an incomplete one is allowed
    // only where deflate allows it (a distance code of one symbol).
    bool Build(Huffman* h, const uint8_t* lengths, int n, bool incompleteAllowed) {
        std::memset(h->count, 0, sizeof h->count);
        for (int s = 0; s < n; ++s) h->count[lengths[s]]++;
        // left counts the codes still free at each length: it doubles with every added bit and
        // loses those used. Lengths 1, 2, 2 give 1, then 0, a full code; 1, 1, 1 give -1 and are
        // refused.
        int left = 1;
        for (int len = 1; len < 16; ++len) {
            left <<= 1;
            left -= h->count[len];
            if (left < 0) return Fail("image data with a bad Huffman code");
        }
        if (left > 0 && !incompleteAllowed && n - h->count[0] != 1)
            return Fail("image data with a bad Huffman code");
        // Each length gets its first slot after all the shorter ones, then symbols fill in by
        // value. Lengths 2, 1, 2 for symbols 0, 1, 2 give offsets 1 for two bits and 0 for one
        // bit, and the list 1, 0, 2.
        uint16_t offsets[16];
        offsets[1] = 0;
        for (int len = 1; len < 15; ++len) offsets[len + 1] = offsets[len] + h->count[len];
        for (int s = 0; s < n; ++s)
            if (lengths[s]) h->symbol[offsets[lengths[s]]++] = (uint16_t)s;
        return true;
    }

    // The next symbol; -1 with the fault set when the bits make no code.
    int Decode(const Huffman& h) {
        // first is the lowest code of the current length and index its slot in symbol. In the
        // fixed code 24 symbols have 7 bits, so at 8 bits first is 48 and index 24: the bits
        // 00110000 (48) give slot 24, the literal 0.
        int code = 0, first = 0, index = 0;
        for (int len = 1; len < 16; ++len) {
            // Huffman codes come with their top bit first, so each new bit goes in at the bottom,
            // unlike the plain numbers Bits returns.
            code |= (int)Bits(1);
            if (reading_->fault) return -1;
            int count = h.count[len];
            if (code - count < first) return h.symbol[index + (code - first)];
            index += count;
            first += count;
            first <<= 1;
            code <<= 1;
        }
        Fail("image data with a bad Huffman code");
        return -1;
    }

    void Codes(const Huffman& lengthCode, const Huffman& distanceCode) {
        static const uint16_t lengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const uint8_t lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const uint16_t distBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                              33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                              1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static const uint8_t distExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                              6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        for (;;) {
            int symbol = Decode(lengthCode);
            if (symbol < 0) return;
            if (symbol < 256) {
                if (!Put((uint8_t)symbol)) return;
            } else if (symbol == 256) {
                return;
            } else {
                // Symbol 265 becomes 8: base 11 and one extra bit, a length of 11 or 12. The extra
                // bits come before the distance code and must be read in that order.
                symbol -= 257;
                // The fixed code includes symbols 286 and 287, which have no entry in the length
                // tables.
                if (symbol >= 29) {
                    Fail("image data with a bad length code");
                    return;
                }
                size_t length = lengthBase[symbol] + Bits(lengthExtra[symbol]);
                int d = Decode(distanceCode);
                if (d < 0) return;
                if (d >= 30) {
                    Fail("image data with a bad distance code");
                    return;
                }
                size_t distance = distBase[d] + Bits(distExtra[d]);
                if (reading_->fault) return;
                if (distance > out_.size()) {
                    Fail("image data reaching back before its start");
                    return;
                }
                // One byte at a time, because the source may overlap what is being written: a
                // distance of 1 and a length of 5 repeats the last byte five times. out_.size()
                // grows with each Put, which moves the source along.
                for (size_t i = 0; i < length; ++i)
                    if (!Put(out_[out_.size() - distance])) return;
            }
        }
    }

    void Fixed() {
        uint8_t lengths[288 + 30];
        for (int s = 0; s < 144; ++s) lengths[s] = 8;
        for (int s = 144; s < 256; ++s) lengths[s] = 9;
        for (int s = 256; s < 280; ++s) lengths[s] = 7;
        for (int s = 280; s < 288; ++s) lengths[s] = 8;
        // Thirty codes of 5 bits leave two of the 32 unused, so this set is incomplete and Build
        // must be told to accept it.
        for (int s = 0; s < 30; ++s) lengths[288 + s] = 5;
        Huffman lengthCode, distanceCode;
        if (Build(&lengthCode, lengths, 288, true) && Build(&distanceCode, lengths + 288, 30, true))
            Codes(lengthCode, distanceCode);
    }

    void Dynamic() {
        static const uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        int nlen = (int)Bits(5) + 257, ndist = (int)Bits(5) + 1, ncode = (int)Bits(4) + 4;
        if (reading_->fault) return;
        if (nlen > 286 || ndist > 30) {
            Fail("image data with a bad deflate block");
            return;
        }
        uint8_t lengths[320] = {};
        // The lengths come in the sequence that order gives, and those past ncode are not sent, so
        // they stay at the 0 they were set to.
        for (int i = 0; i < ncode; ++i) lengths[order[i]] = (uint8_t)Bits(3);
        Huffman codeCode;
        if (!Build(&codeCode, lengths, 19, false)) return;
        int index = 0;
        // Literal and distance lengths form one run, so a repeat may cross from one alphabet to
        // the other; they are split only afterwards, at nlen.
        while (index < nlen + ndist) {
            int symbol = Decode(codeCode);
            if (symbol < 0) return;
            if (symbol < 16) {
                lengths[index++] = (uint8_t)symbol;
                continue;
            }
            uint8_t value = 0;
            int repeat;
            // Symbol 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros and 18
            // writes 11 to 138; a 16 at the start has nothing to repeat.
            if (symbol == 16) {
                if (index == 0) {
                    Fail("image data with a bad deflate block");
                    return;
                }
                value = lengths[index - 1];
                repeat = 3 + (int)Bits(2);
            } else if (symbol == 17) {
                repeat = 3 + (int)Bits(3);
            } else {
                repeat = 11 + (int)Bits(7);
            }
            if (reading_->fault) return;
            if (index + repeat > nlen + ndist) {
                Fail("image data with a bad deflate block");
                return;
            }
            while (repeat--) lengths[index++] = value;
        }
        // Symbol 256 ends a block, so without a code for it Codes could stop only on a fault.
        if (lengths[256] == 0) {
            Fail("image data with a bad deflate block");
            return;
        }
        Huffman lengthCode, distanceCode;
        if (Build(&lengthCode, lengths, nlen, false) && Build(&distanceCode, lengths + nlen, ndist, true))
            Codes(lengthCode, distanceCode);
    }

    const std::vector<uint8_t>& in_;
    size_t limit_;
    Reading* reading_;
    size_t position_ = 0;
    uint32_t bitBuffer_ = 0;
    int bitCount_ = 0;
    std::vector<uint8_t> out_;
};

struct Header {
    uint32_t width, height;
    int depth, colourType, interlace;
    int channels;  // samples a pixel: 1 gray or index, 2 gray and alpha, 3 colour, 4 colour and alpha
};

// The passes of Adam7 (one pass covering everything when the file is not interlaced).
struct Pass {
    int x0, y0, dx, dy;
};
// In each 8 by 8 square the passes take 1, 1, 2, 4, 8, 16 and 32 pixels, 64 in all, so no pixel is
// missed or written twice.
const Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                        {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
const Pass kWhole = {0, 0, 1, 1};

uint64_t PassSize(uint64_t count, int first, int step) {
    // Rounds up, and gives 0 when the pass begins beyond the edge: with a first of 4 and a step of
    // 8, a width of 5 gives 1 and a width of 4 gives 0.
    return count > (uint64_t)first ? (count - first + step - 1) / step : 0;
}

uint64_t RowBytes(const Header& h, uint64_t width) {
    return (width * (uint64_t)h.channels * (uint64_t)h.depth + 7) / 8;
}

bool ReadHeader(const uint8_t* p, uint32_t length, Header* header, Reading* reading) {
    if (length != 13) return reading->Fail("a header chunk of the wrong size");
    Header h;
    h.width = Read32(p);
    h.height = Read32(p + 4);
    h.depth = p[8];
    h.colourType = p[9];
    h.interlace = p[12];
    if (h.width == 0 || h.height == 0 || h.width > 0x7FFFFFFFu || h.height > 0x7FFFFFFFu)
        return reading->Fail("an impossible size");
    if (h.width > (uint32_t)kMaxPictureSide || h.height > (uint32_t)kMaxPictureSide ||
        (int64_t)h.width * h.height > kMaxPicturePixels)
        return reading->Fail("an absurd size");
    const int d = h.depth;
    switch (h.colourType) {
        case 0:
            h.channels = 1;
            if (d != 1 && d != 2 && d != 4 && d != 8 && d != 16)
                return reading->Fail("a bad bit depth for its colour type");
            break;
        case 3:
            h.channels = 1;
            if (d != 1 && d != 2 && d != 4 && d != 8)
                return reading->Fail("a bad bit depth for its colour type");
            break;
        case 2:
        case 4:
        case 6:
            h.channels = h.colourType == 2 ? 3 : h.colourType == 4 ? 2 : 4;
            if (d != 8 && d != 16) return reading->Fail("a bad bit depth for its colour type");
            break;
        default:
            return reading->Fail("a bad colour type");
    }
    if (p[10] != 0 || p[11] != 0 || h.interlace > 1)
        return reading->Fail("an unknown compression, filter or interlace");
    *header = h;
    return true;
}

uint8_t Paeth(int a, int b, int c) {
    // Picks whichever of left, above and upper left is nearest a + b - c, with ties going to a,
    // then b. For 10, 20 and 15 the estimate is 15, the distances are 5, 5 and 0, and 15 is
    // chosen.
    int p = a + b - c, pa = p > a ? p - a : a - p, pb = p > b ? p - b : b - p, pc = p > c ? p - c : c - p;
    return (uint8_t)(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Undoes the filters of one pass in place: rows of 1 + rowBytes bytes, the first the filter.
bool Unfilter(uint8_t* data, uint64_t rows, uint64_t rowBytes, int pixelBytes, Reading* reading) {
    // Null for the first row of each pass, whose row above counts as zeros; no pass looks back
    // into the one before.
    const uint8_t* previous = nullptr;
    for (uint64_t r = 0; r < rows; ++r) {
        uint8_t filter = data[0];
        uint8_t* row = data + 1;
        if (filter > 4) return reading->Fail("a bad row filter");
        for (uint64_t i = 0; i < rowBytes; ++i) {
            // The byte one pixel back, already restored because the row is undone from left to
            // right; the first pixel has zeros there. At depths under 8 pixelBytes is still 1 for
            // one-channel pixels, so this is simply the byte before.
            int a = i >= (uint64_t)pixelBytes ? row[i - pixelBytes] : 0;
            int b = previous ? previous[i] : 0;
            int c = previous && i >= (uint64_t)pixelBytes ? previous[i - pixelBytes] : 0;
            switch (filter) {
                case 1:
                    row[i] = (uint8_t)(row[i] + a);
                    break;
                case 2:
                    row[i] = (uint8_t)(row[i] + b);
                    break;
                case 3:
                    row[i] = (uint8_t)(row[i] + ((a + b) >> 1));
                    break;
                case 4:
                    row[i] = (uint8_t)(row[i] + Paeth(a, b, c));
                    break;
            }
        }
        previous = row;
        data += rowBytes + 1;
    }
    return true;
}

// Sample s of a row whose samples are depth bits each, packed from the high bits down.
unsigned Sample(const uint8_t* row, uint64_t s, int depth) {
    if (depth == 8) return row[s];
    if (depth == 16) return (unsigned)row[2 * s] << 8 | row[2 * s + 1];
    // Sample 5 at 2 bits starts at bit 10: byte 1, shifted right by 8 - 2 - 2 = 4, then masked to
    // 2 bits.
    uint64_t bit = s * (uint64_t)depth;
    return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
}

struct Colours {
    uint8_t palette[256][4];  // entries past the file's are opaque black, as libpng leaves them
    bool hasKey = false;      // a tRNS chunk named one gray or colour as transparent
    unsigned key[3] = {};
};

void PutPixel(const Header& h, const Colours& colours, const uint8_t* row, uint64_t column, uint8_t* out) {
    const int d = h.depth;
    const uint64_t s = column * (uint64_t)h.channels;
    // Stretches a sample so that its largest value becomes 255: 1 * 255, 3 * 85, 15 * 17. A 16-bit
    // sample keeps its high byte. Transparent keys are compared before this, at the file's own
    // depth.
    auto eight = [d](unsigned v) -> uint8_t {
        switch (d) {
            case 1:
                return (uint8_t)(v * 255);
            case 2:
                return (uint8_t)(v * 85);
            case 4:
                return (uint8_t)(v * 17);
            case 16:
                return (uint8_t)(v >> 8);
        }
        return (uint8_t)v;
    };
    switch (h.colourType) {
        case 0: {
            unsigned g = Sample(row, s, d);
            out[0] = out[1] = out[2] = eight(g);
            out[3] = colours.hasKey && g == colours.key[0] ? 0 : 255;
            break;
        }
        case 2: {
            unsigned r = Sample(row, s, d), g = Sample(row, s + 1, d), b = Sample(row, s + 2, d);
            out[0] = eight(r);
            out[1] = eight(g);
            out[2] = eight(b);
            out[3] =
                colours.hasKey && r == colours.key[0] && g == colours.key[1] && b == colours.key[2] ? 0 : 255;
            break;
        }
        case 3:
            std::memcpy(out, colours.palette[Sample(row, s, d)], 4);
            break;
        case 4:
            out[0] = out[1] = out[2] = eight(Sample(row, s, d));
            out[3] = eight(Sample(row, s + 1, d));
            break;
        case 6:
            for (int k = 0; k < 4; ++k) out[k] = eight(Sample(row, s + k, d));
            break;
    }
}

bool Decode(const uint8_t* data, size_t size, DecodedPicture* out, Reading* reading) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return reading->Fail("not a PNG picture");
    size_t at = 8;
    bool haveHeader = false, havePalette = false, ended = false;
    Header h{};
    Colours colours;
    for (auto& entry : colours.palette) entry[0] = entry[1] = entry[2] = 0, entry[3] = 255;
    int paletteEntries = 0;
    std::vector<uint8_t> compressed;
    while (!ended) {
        // A chunk has at least 12 bytes: length, type and CRC. at never passes size, so the
        // subtraction cannot wrap, and the length is then held against what remains.
        if (size - at < 12) return reading->Fail("a chunk cut short");
        uint32_t length = Read32(data + at);
        if (length > 0x7FFFFFFFu || length > size - at - 12) return reading->Fail("a chunk cut short");
        const uint8_t* type = data + at + 4;
        const uint8_t* body = type + 4;
        // A capital first letter of the type, bit 0x20 clear, marks a chunk that a reader must
        // understand.
        bool critical = !(type[0] & 0x20);
        if (Crc32(type, length + 4) != Read32(body + length)) {
            if (critical) return reading->Fail("a chunk with a bad CRC");
            at += 12 + (size_t)length;  // an ancillary chunk that is damaged is only skipped
            continue;
        }
        at += 12 + (size_t)length;
        if (!haveHeader && std::memcmp(type, "IHDR", 4) != 0) return reading->Fail("no header chunk first");
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (haveHeader) return reading->Fail("two header chunks");
            if (!ReadHeader(body, length, &h, reading)) return false;
            haveHeader = true;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            if (length % 3 != 0 || length == 0 || length > 768 || havePalette || !compressed.empty())
                return reading->Fail("a bad palette chunk");
            paletteEntries = (int)length / 3;
            for (int i = 0; i < paletteEntries; ++i)
                for (int k = 0; k < 3; ++k) colours.palette[i][k] = body[i * 3 + k];
            havePalette = true;
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            // Indexed files give one alpha for each palette entry, so the palette must have come
            // first; values past its end are ignored. Gray and colour files name one transparent
            // value instead, masked to the file's depth.
            if (h.colourType == 3 && havePalette) {
                for (uint32_t i = 0; i < length && (int)i < paletteEntries; ++i)
                    colours.palette[i][3] = body[i];
            } else if (h.colourType == 0 && length == 2) {
                colours.hasKey = true;
                colours.key[0] = ((unsigned)body[0] << 8 | body[1]) & ((1u << h.depth) - 1);
            } else if (h.colourType == 2 && length == 6) {
                colours.hasKey = true;
                for (int k = 0; k < 3; ++k)
                    colours.key[k] = ((unsigned)body[2 * k] << 8 | body[2 * k + 1]) & ((1u << h.depth) - 1);
            }
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // The zlib stream may be split between chunks at any byte, so the pieces are joined
            // before inflating.
            compressed.insert(compressed.end(), body, body + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else if (critical) {
            return reading->Fail("an unknown critical chunk");
        }
    }
    if (h.colourType == 3 && !havePalette) return reading->Fail("no palette for its indexes");
    if (compressed.empty()) return reading->Fail("no image data");

    const Pass* passes = h.interlace ? kAdam7 : &kWhole;
    const int passCount = h.interlace ? 7 : 1;
    // Every row has a filter byte before its pixels: 3 by 2 pixels of 8-bit colour make 2 * (1 +
    // 9) = 20 bytes. A pass with no columns or no rows has no bytes at all.
    uint64_t expected = 0;
    for (int p = 0; p < passCount; ++p) {
        uint64_t w = PassSize(h.width, passes[p].x0, passes[p].dx);
        uint64_t rows = PassSize(h.height, passes[p].y0, passes[p].dy);
        if (w && rows) expected += rows * (1 + RowBytes(h, w));
    }
    std::vector<uint8_t> raw = Inflater(compressed, (size_t)expected, reading).Run();
    if (reading->fault) return false;
    // The Inflater refuses more than expected and this refuses less, so the passes below read
    // within raw.
    if (raw.size() != expected) return reading->Fail("image data cut short");

    out->width = (int)h.width;
    out->height = (int)h.height;
    out->rgba.assign((size_t)h.width * h.height * 4, 0);
    // How far back the filters look for the previous pixel, rounded up to a byte: 6 for 16-bit
    // colour, 1 for 1-bit gray.
    const int pixelBytes = (h.channels * h.depth + 7) / 8;
    uint8_t* cursor = raw.data();
    for (int p = 0; p < passCount; ++p) {
        const Pass& pass = passes[p];
        uint64_t w = PassSize(h.width, pass.x0, pass.dx), rows = PassSize(h.height, pass.y0, pass.dy);
        if (!w || !rows) continue;
        uint64_t rowBytes = RowBytes(h, w);
        if (!Unfilter(cursor, rows, rowBytes, pixelBytes, reading)) return false;
        for (uint64_t r = 0; r < rows; ++r) {
            const uint8_t* row = cursor + r * (rowBytes + 1) + 1;
            uint64_t y = pass.y0 + r * pass.dy;
            for (uint64_t c = 0; c < w; ++c) {
                uint64_t x = pass.x0 + c * pass.dx;
                PutPixel(h, colours, row, c, &out->rgba[(y * h.width + x) * 4]);
            }
        }
        // The passes lie one after another in raw; an empty one, skipped above, took no bytes, so
        // the cursor rightly stays put for it.
        cursor += rows * (rowBytes + 1);
    }
    return true;
}

}  // namespace

bool DecodePngOwn(const uint8_t* data, size_t size, DecodedPicture* out, std::string* why) {
    *out = DecodedPicture();
    Reading reading;
    // A fault can come after out was sized and partly filled, so it is emptied again before false
    // goes back.
    if (Decode(data, size, out, &reading)) return true;
    *out = DecodedPicture();
    if (why) *why = reading.fault ? reading.fault : "not a PNG picture";
    return false;
}
