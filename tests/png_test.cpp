// png_test.cpp -- our own PNG reader against libpng on valid files of every colour type, bit depth,
// interlacing and compression; and broken files, each refused by both readers with one line.
#include <gtest/gtest.h>

#include <png.h>

#include <string>
#include <vector>

#include "display/png/png_reader.h"
#include "tests/support/png_files.h"

namespace {

// Holds the project's own PNG decoder to libpng's answers. The first test writes a file for each
// combination of settings, decodes it with both readers and compares the RGBA bytes, with Describe
// naming the settings in a failure. The refusal test starts from Parts, a small whole file kept
// chunk by chunk, damages a part, joins the rest around it and expects both readers to fail. Two
// smaller tests cover transparency and a damaged optional chunk. Each test builds its files in
// memory.
std::string Describe(const PngSpec& s) {
    return "colour type " + std::to_string(s.colourType) + ", " + std::to_string(s.depth) + " bits" +
           (s.interlaced ? ", interlaced" : "") + ", level " + std::to_string(s.compression) +
           (s.transparency.empty() ? "" : ", tRNS") + ", " + std::to_string(s.width) + "x" +
           std::to_string(s.height);
}

// Samples that reach every value of the depth and differ between neighbours, rows and channels.
unsigned Pattern(int x, int y, int c, int depth) {
    // The largest sample the depth can hold, used as a mask: 1 for 1 bit, 15 for 4 bits, 65535 for
    // 16 bits.
    unsigned top = (1u << depth) - 1;
    // The product is taken before the mask. At 16 bits the factor 257 puts the sum into both
    // bytes: x = 1, y = 0, c = 0 gives 37, or 0x2525, while 4 bits keep 37 & 15 = 5.
    return (unsigned)(x * 37 + y * 101 + c * 59 + x * y * 7) * (depth == 16 ? 257u : 1u) & top;
}

TEST(PngReaders, OwnReaderMatchesLibpngOnEveryKindOfFile) {
    struct Kind {
        int colourType;
        std::vector<int> depths;
    };
    // The fifteen pairs of colour type and depth that the PNG standard allows; other pairs belong
    // with the refused files below.
    const Kind kinds[] = {{PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}},
                          {PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},
                          {PNG_COLOR_TYPE_RGB, {8, 16}},
                          {PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
                          {PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}}};
    // Sizes that leave Adam7 passes empty (1x1, 3x2) or partial, and rows that end mid-byte.
    const int sizes[][2] = {{1, 1}, {3, 2}, {13, 9}, {40, 33}};
    // Counts the files compared, so that a loop that stops covering the combinations can't pass
    // unnoticed.
    int files = 0;
    for (const Kind& kind : kinds)
        for (int depth : kind.depths)
            for (bool interlaced : {false, true})
                for (int level : {0, 1, 9})
                    for (const auto& size : sizes)
                        for (bool keyed : {false, true}) {
                            PngSpec spec;
                            spec.width = size[0];
                            spec.height = size[1];
                            spec.colourType = kind.colourType;
                            spec.depth = depth;
                            spec.interlaced = interlaced;
                            spec.compression = level;
                            // Captures depth by value, so the function stays valid wherever the
                            // spec keeps it.
                            spec.sample = [depth](int x, int y, int c) { return Pattern(x, y, c, depth); };
                            if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
                                // A short palette at 8 bits, its indexes kept inside it.
                                int entries = depth == 8 ? 200 : 1 << depth;
                                // Replaces the plain pattern, whose values reach 255 at 8 bits and
                                // would point past 200 entries. At smaller depths the palette is
                                // full and the remainder changes nothing.
                                spec.sample = [depth, entries](int x, int y, int c) {
                                    return Pattern(x, y, c, depth) % (unsigned)entries;
                                };
                                // Three bytes an entry, red, green and blue: 200 entries make 600
                                // bytes, each cut to its low 8 bits.
                                for (int i = 0; i < entries * 3; ++i)
                                    spec.palette.push_back((uint8_t)(i * 53 + 11));
                                // One alpha for each leading palette entry: entry 0 is fully
                                // transparent and entry 1 about half. PNG takes entries beyond the
                                // list as opaque.
                                if (keyed) spec.transparency = {0, 128};
                            } else if (keyed && kind.colourType == PNG_COLOR_TYPE_GRAY) {
                                // The key is the sample at x = 1, y = 0, so each size but 1x1 has
                                // a pixel that matches it. A gray key takes two bytes, high byte
                                // first, even at low depths: 37 at 8 bits is stored as 0, 37.
                                unsigned v = Pattern(1, 0, 0, depth);
                                spec.transparency = {(uint8_t)(v >> 8), (uint8_t)v};
                            } else if (keyed && kind.colourType == PNG_COLOR_TYPE_RGB) {
                                // The same pixel's three channels, 37, 96 and 155 at 8 bits. A
                                // pixel is transparent only when all three match the key.
                                unsigned r = Pattern(1, 0, 0, depth), g = Pattern(1, 0, 1, depth),
                                         b = Pattern(1, 0, 2, depth);
                                spec.transparency = {(uint8_t)(r >> 8), (uint8_t)r,        (uint8_t)(g >> 8),
                                                     (uint8_t)g,        (uint8_t)(b >> 8), (uint8_t)b};
                            } else if (keyed) {
                                continue;  // an alpha channel has no tRNS
                            }
                            Bytes file = WritePng(spec);
                            DecodedPicture ours, reference;
                            std::string why;
                            // An assertion, since the comparison needs both pictures. libpng goes
                            // first, so a file that the reference itself can't read is reported as
                            // that.
                            ASSERT_TRUE(DecodePngLibpng(file.data(), file.size(), &reference, &why))
                                << Describe(spec) << ": " << why;
                            ASSERT_TRUE(DecodePngOwn(file.data(), file.size(), &ours, &why))
                                << Describe(spec) << ": " << why;
                            EXPECT_EQ(ours.width, spec.width) << Describe(spec);
                            EXPECT_EQ(ours.height, spec.height) << Describe(spec);
                            // The loop below indexes both arrays by one counter, so unequal sizes
                            // must end the test here.
                            ASSERT_EQ(ours.rgba.size(), reference.rgba.size()) << Describe(spec);
                            for (size_t i = 0; i < ours.rgba.size(); ++i)
                                if (ours.rgba[i] != reference.rgba[i]) {
                                    ADD_FAILURE() << Describe(spec) << ": pixel " << i / 4 << " channel "
                                                  << i % 4 << " is " << (int)ours.rgba[i] << ", libpng gives "
                                                  << (int)reference.rgba[i];
                                    // Stops at the first differing byte: one message a file, not
                                    // one for each later pixel.
                                    break;
                                }
                            ++files;
                        }
    // A full pass compares 624 files: 11 depths with and without tRNS at 48 each, and 4 alpha
    // depths at 24 each. The bound leaves room to trim the lists.
    EXPECT_GT(files, 300);
}

TEST(PngReaders, TransparencyBecomesAlpha) {
    // A gray file whose tRNS names gray 5: exactly those pixels are transparent in both readers.
    PngSpec spec;
    spec.colourType = PNG_COLOR_TYPE_GRAY;
    // Column 2 gets the key's value and the others 200. The size and depth are left at PngSpec's
    // defaults, which must keep a third column and hold 200 in a sample.
    spec.sample = [](int x, int, int) { return x == 2 ? 5u : 200u; };
    spec.transparency = {0, 5};
    Bytes file = WritePng(spec);
    for (auto decode : {DecodePngOwn, DecodePngLibpng}) {
        DecodedPicture picture;
        std::string why;
        ASSERT_TRUE(decode(file.data(), file.size(), &picture, &why)) << why;
        // Alpha is the fourth byte of a pixel, hence the + 3: for x = 2, y = 0 it is byte 11.
        for (int y = 0; y < spec.height; ++y)
            for (int x = 0; x < spec.width; ++x)
                EXPECT_EQ(picture.rgba[(size_t)(y * spec.width + x) * 4 + 3], x == 2 ? 0 : 255)
                    << x << "," << y;
    }
}

// Rows of image data without filters: each a 0 filter byte and its bytes.
Bytes Rows(int count, int rowBytes) {
    // Rows(2, 12) gives 26 bytes: 0, then 0x40 to 0x4B, then 0, then 0x43 to 0x4E.
    Bytes out;
    for (int r = 0; r < count; ++r) {
        out.push_back(0);
        for (int i = 0; i < rowBytes; ++i) out.push_back((uint8_t)(0x40 + r * 3 + i));
    }
    return out;
}

// A valid 4x2 RGB file built chunk by chunk, with one part replaced to break it.
struct Parts {
    // The member initialisers make every new Parts whole, so a case changes only what it means to
    // break.
    Bytes signature = PngSignature();
    Bytes header = PngChunk("IHDR", PngHeader(4, 2, 8, PNG_COLOR_TYPE_RGB));
    // Empty unless a case fills it; Join puts it between the header and the image data.
    Bytes extra;
    Bytes data = PngChunk("IDAT", Deflate(Rows(2, 4 * 3)));
    Bytes end = PngChunk("IEND", {});
    Bytes Join() const {
        Bytes out = signature;
        // IHDR must come first and IEND last in a PNG, so this order is part of what makes the
        // file valid.
        for (const Bytes* b : {&header, &extra, &data, &end}) out.insert(out.end(), b->begin(), b->end());
        return out;
    }
};

TEST(PngReaders, BrokenFilesAreRefusedWithOneLineEach) {
    struct Case {
        const char* what;
        Bytes file;
    };
    std::vector<Case> cases;
    // Each case breaks its own fresh Parts, so no damage carries over to the next.
    auto add = [&](const char* what, const std::function<void(Parts&)>& breakIt) {
        Parts parts;
        breakIt(parts);
        cases.push_back({what, parts.Join()});
    };
    add("bad signature", [](Parts& p) { p.signature[1] = 'Q'; });
    // A chunk ends with its four CRC bytes, so flipping a bit of the last one leaves the contents
    // intact.
    add("bad CRC on the header", [](Parts& p) { p.header.back() ^= 1; });
    add("bad CRC on the image data", [](Parts& p) { p.data.back() ^= 0x80; });
    add("a chunk cut short", [](Parts& p) {
        // Takes the four CRC bytes and two bytes of data. The end chunk goes too, or its bytes
        // would stand in for the missing ones.
        p.data.resize(p.data.size() - 6);
        p.end.clear();
    });
    // Claims 0x100 = 256 bytes of contents, with nothing after the chunk's name.
    add("a chunk's length past the file's end", [](Parts& p) { p.end = {0, 0, 1, 0, 'I', 'E', 'N', 'D'}; });
    add("no image data chunk", [](Parts& p) { p.data.clear(); });
    // A capital first letter marks a chunk as critical, so a reader that doesn't know it may not
    // skip it.
    add("an unknown critical chunk", [](Parts& p) { p.extra = PngChunk("WHAT", {1, 2, 3}); });
    // At three bytes a pixel this would need 30,000,000,000 bytes, more than 32 bits can count.
    add("an absurd size", [](Parts& p) { p.header = PngChunk("IHDR", PngHeader(100000, 100000, 8, 2)); });
    add("a size of zero", [](Parts& p) { p.header = PngChunk("IHDR", PngHeader(0, 2, 8, 2)); });
    add("a bad bit depth", [](Parts& p) { p.header = PngChunk("IHDR", PngHeader(4, 2, 3, 2)); });
    // Four bits are valid for gray and palette files, but RGB takes only 8 or 16.
    add("a bit depth its colour type lacks",
        [](Parts& p) { p.header = PngChunk("IHDR", PngHeader(4, 2, 4, 2)); });
    add("a bad colour type", [](Parts& p) { p.header = PngChunk("IHDR", PngHeader(4, 2, 8, 5)); });
    add("indexes without a palette", [](Parts& p) { p.header = PngChunk("IHDR", PngHeader(4, 2, 8, 3)); });
    add("too much decompressed data",
        [](Parts& p) { p.data = PngChunk("IDAT", Deflate(Bytes(1 << 20, 0))); });
    // The picture needs 2 * (1 + 12) = 26 bytes; this stream holds 27, the smallest excess.
    add("a little too much decompressed data", [](Parts& p) {
        Bytes rows = Rows(2, 4 * 3);
        rows.push_back(0);
        p.data = PngChunk("IDAT", Deflate(rows));
    });
    // Thirteen bytes fill just the first of the two rows.
    add("too little decompressed data", [](Parts& p) { p.data = PngChunk("IDAT", Deflate(Bytes(13, 0))); });
    // Both rows start with filter 9; PNG defines 0 to 4.
    add("a bad row filter", [](Parts& p) { p.data = PngChunk("IDAT", Deflate(Bytes(2 * 13, 9))); });
    add("image data that is not a zlib stream", [](Parts& p) {
        p.data = PngChunk("IDAT", {1, 2, 3, 4, 5, 6});
    });
    add("no end chunk", [](Parts& p) { p.end.clear(); });
    add("an empty file", [](Parts& p) {
        p.signature.clear();
        p.header.clear();
        p.data.clear();
        p.end.clear();
    });
    for (const Case& c : cases)
        for (auto decode : {DecodePngOwn, DecodePngLibpng}) {
            // Fresh for each call, so neither a message nor pixels from an earlier case can
            // satisfy the checks.
            DecodedPicture picture;
            std::string why;
            EXPECT_FALSE(decode(c.file.data(), c.file.size(), &picture, &why))
                << c.what << (decode == DecodePngOwn ? " (ours)" : " (libpng)");
            EXPECT_FALSE(why.empty()) << c.what;
            EXPECT_EQ(why.find('\n'), std::string::npos) << c.what << ": " << why;
            // A refusal must hand back no pixels, not even the rows decoded before the fault.
            EXPECT_TRUE(picture.rgba.empty()) << c.what;
        }
    // The unbroken parts make a file both read: the cases fail for their own faults.
    Parts whole;
    Bytes file = whole.Join();
    DecodedPicture picture;
    std::string why;
    EXPECT_TRUE(DecodePngOwn(file.data(), file.size(), &picture, &why)) << why;
    EXPECT_TRUE(DecodePngLibpng(file.data(), file.size(), &picture, &why)) << why;
}

TEST(PngReaders, DamagedAncillaryChunksAreSkippedAlike) {
    Parts parts;
    // The small first letter marks the chunk as optional, unlike WHAT above. Its contents are a
    // keyword, a zero byte and the text.
    parts.extra = PngChunk("tEXt", {'a', 0, 'b'});
    // Spoils only the CRC. The same damage to a critical chunk refuses the file, but here both
    // readers must go on to the same pixels.
    parts.extra.back() ^= 1;
    Bytes file = parts.Join();
    DecodedPicture ours, reference;
    std::string why;
    EXPECT_TRUE(DecodePngOwn(file.data(), file.size(), &ours, &why)) << why;
    EXPECT_TRUE(DecodePngLibpng(file.data(), file.size(), &reference, &why)) << why;
    EXPECT_EQ(ours.rgba, reference.rgba);
}

}  // namespace
