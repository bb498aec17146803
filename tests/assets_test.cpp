// assets_test.cpp -- the default assets made by tools/makeassets: file formats, pictures, palette, sounds.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace {

// Runs the generator built beside the tests; returns its exit status.
int RunMakeAssets(const std::string& arguments) {
    std::string command = std::string("'") + SEAGAME_BUILD_DIR + "/makeassets' " + arguments + " 2>/dev/null";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

uint32_t Get16(const std::string& b, size_t at) {
    return at + 2 <= b.size() ? uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 : 0;
}
uint32_t Get32(const std::string& b, size_t at) {
    return Get16(b, at) | Get16(b, at + 2) << 16;
}

struct Rgb {
    int r, g, b;
};

struct Bmp {
    int width = 0, height = 0;
    std::array<Rgb, 256> palette{};
    std::vector<uint8_t> pixels;  // top row first
    uint8_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Reads the BMP the way the game's loader expects it, checking every field that loader relies on.
Bmp ReadBmp(const std::string& name) {
    const std::string b = ReadFile(name);
    Bmp bmp;
    EXPECT_GE(b.size(), 54u + 1024u) << name;
    if (b.size() < 54 + 1024) return bmp;
    EXPECT_EQ(b.substr(0, 2), "BM") << name;
    EXPECT_EQ(Get32(b, 10), 54u + 1024u) << name << ": pixels must follow the colour table directly";
    EXPECT_EQ(Get32(b, 14), 40u) << name;
    EXPECT_EQ(Get16(b, 28), 8u) << name;
    EXPECT_EQ(Get32(b, 30), 0u) << name << ": uncompressed";
    EXPECT_EQ(Get32(b, 46), 0u) << name << ": biClrUsed 0, all 256 entries";
    bmp.width = int32_t(Get32(b, 18));
    bmp.height = int32_t(Get32(b, 22));
    EXPECT_GT(bmp.height, 0) << name << ": rows stored bottom-up";
    const int stride = (bmp.width + 3) / 4 * 4;
    EXPECT_EQ(b.size(), 54u + 1024u + size_t(stride) * bmp.height) << name;
    EXPECT_EQ(Get32(b, 2), b.size()) << name;
    for (int i = 0; i < 256; ++i)
        bmp.palette[i] = {uint8_t(b[54 + 4 * i + 2]), uint8_t(b[54 + 4 * i + 1]), uint8_t(b[54 + 4 * i])};
    if (bmp.width <= 0 || bmp.height <= 0 || b.size() != 54 + 1024 + size_t(stride) * bmp.height) return bmp;
    bmp.pixels.resize(size_t(bmp.width) * bmp.height);
    for (int y = 0; y < bmp.height; ++y)
        for (int x = 0; x < bmp.width; ++x)
            bmp.pixels[size_t(y) * bmp.width + x] =
                uint8_t(b[1078 + size_t(bmp.height - 1 - y) * stride + x]);
    return bmp;
}

struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<double> samples;  // interleaved, scaled so that full scale is 1
    double Seconds() const { return channels && rate ? double(samples.size()) / channels / rate : 0; }
};

// Reads a WAV file, checking that it is a plain RIFF/WAVE with a 16-byte PCM "fmt " and a "data" chunk.
Wav ReadWav(const std::string& name) {
    const std::string b = ReadFile(name);
    Wav wav;
    EXPECT_GE(b.size(), 44u) << name;
    if (b.size() < 44) return wav;
    EXPECT_EQ(b.substr(0, 4), "RIFF") << name;
    EXPECT_EQ(Get32(b, 4), b.size() - 8) << name;
    EXPECT_EQ(b.substr(8, 4), "WAVE") << name;
    EXPECT_EQ(b.substr(12, 4), "fmt ") << name;
    EXPECT_EQ(Get32(b, 16), 16u) << name;
    EXPECT_EQ(Get16(b, 20), 1u) << name << ": PCM";
    wav.channels = Get16(b, 22);
    wav.rate = Get32(b, 24);
    wav.bits = Get16(b, 34);
    const uint32_t blockAlign = Get16(b, 32);
    EXPECT_EQ(blockAlign, uint32_t(wav.channels * wav.bits / 8)) << name;
    EXPECT_EQ(Get32(b, 28), wav.rate * blockAlign) << name << ": bytes per second";
    EXPECT_EQ(b.substr(36, 4), "data") << name;
    const uint32_t size = Get32(b, 40);
    EXPECT_EQ(b.size(), 44u + size + (size & 1)) << name << ": data chunk, with its pad byte when odd";
    if (blockAlign == 0 || b.size() < 44 + size_t(size)) return wav;
    EXPECT_EQ(size % blockAlign, 0u) << name;
    if (wav.bits == 8) {
        for (uint32_t i = 0; i < size; ++i) wav.samples.push_back((uint8_t(b[44 + i]) - 128) / 128.0);
    } else if (wav.bits == 16) {
        for (uint32_t i = 0; i + 1 < size; i += 2) wav.samples.push_back(int16_t(Get16(b, 44 + i)) / 32768.0);
    }
    return wav;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The game's rule for matching a colour: smallest squared distance, the lowest index on a tie.
int NearestIndex(const std::array<Rgb, 256>& palette, Rgb c) {
    int best = 200000, result = 0;
    for (int i = 0; i < 256; ++i) {
        const Rgb& p = palette[i];
        int d = (p.r - c.r) * (p.r - c.r) + (p.g - c.g) * (p.g - c.g) + (p.b - c.b) * (p.b - c.b);
        if (d < best) best = d, result = i;
    }
    return result;
}

// Sum over a row (or a column) of the colour difference between two lines of the picture.
long LineDifference(const Bmp& bmp, bool rows, int a, int b) {
    long sum = 0;
    const int n = rows ? bmp.width : bmp.height;
    for (int i = 0; i < n; ++i) {
        const Rgb& p = bmp.palette[rows ? bmp.At(i, a) : bmp.At(a, i)];
        const Rgb& q = bmp.palette[rows ? bmp.At(i, b) : bmp.At(b, i)];
        sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    }
    return sum;
}

// Every test starts from a fresh run of the generator in its own directory.
class Assets : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(RunMakeAssets("out"), 0) << "makeassets failed or is not built in " << SEAGAME_BUILD_DIR;
    }
    TestDir dir_;
};

TEST_F(Assets, ShipIsA128By290PictureOnTransparentBlack) {
    Bmp ship = ReadBmp("out/ship.bmp");
    ASSERT_EQ(ship.width, 128);
    ASSERT_EQ(ship.height, 290);
    ASSERT_EQ(ship.pixels.size(), 128u * 290u);
    for (int x = 0; x < 128; ++x) EXPECT_TRUE(ship.At(x, 0) == 0 && ship.At(x, 289) == 0) << "column " << x;
    for (int y = 0; y < 290; ++y) EXPECT_TRUE(ship.At(0, y) == 0 && ship.At(127, y) == 0) << "row " << y;
    EXPECT_NE(ship.At(64, 145), 0);
    EXPECT_NE(ship.At(64, 60), 0) << "the bow";
    EXPECT_NE(ship.At(64, 270), 0) << "the stern";
    // The ship covers a good part of its picture, but is no rectangle.
    long opaque = std::count_if(ship.pixels.begin(), ship.pixels.end(), [](uint8_t p) { return p != 0; });
    EXPECT_GT(opaque, 128 * 290 / 4);
    EXPECT_LT(opaque, 128 * 290 * 3 / 4);
}

// Colour 0 is transparent: a 0 inside the silhouette would be a hole through the deck. Every 0 must be
// reachable from the border through other 0s.
TEST_F(Assets, ShipHasNoTransparentHoles) {
    Bmp ship = ReadBmp("out/ship.bmp");
    ASSERT_EQ(ship.pixels.size(), 128u * 290u);
    std::vector<uint8_t> outside(ship.pixels.size());
    std::vector<std::pair<int, int>> todo;
    for (int x = 0; x < 128; ++x) todo.push_back({x, 0}), todo.push_back({x, 289});
    for (int y = 0; y < 290; ++y) todo.push_back({0, y}), todo.push_back({127, y});
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        if (x < 0 || y < 0 || x >= 128 || y >= 290 || outside[y * 128 + x] || ship.At(x, y) != 0) continue;
        outside[y * 128 + x] = 1;
        todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    int holes = 0;
    for (size_t i = 0; i < outside.size(); ++i) holes += ship.pixels[i] == 0 && !outside[i];
    EXPECT_EQ(holes, 0);
}

TEST_F(Assets, PaletteHoldsBlackBluesAndTheTextRed) {
    Bmp ship = ReadBmp("out/ship.bmp");
    Bmp sea = ReadBmp("out/sea.bmp");
    for (int i = 0; i < 256; ++i) {
        EXPECT_TRUE(ship.palette[i].r == sea.palette[i].r && ship.palette[i].g == sea.palette[i].g &&
                    ship.palette[i].b == sea.palette[i].b)
            << "entry " << i << " differs between ship.bmp and sea.bmp";
    }
    const auto& p = ship.palette;
    EXPECT_TRUE(p[0].r == 0 && p[0].g == 0 && p[0].b == 0) << "index 0 is black, the transparent key";
    for (int i = 1; i < 256; ++i)
        EXPECT_FALSE(p[i].r == 0 && p[i].g == 0 && p[i].b == 0) << "black again at " << i;
    // The text is drawn in the entry nearest to (200, 0, 0): it must be that red, or very close.
    const Rgb red = p[NearestIndex(p, {200, 0, 0})];
    EXPECT_LE(std::abs(red.r - 200) + red.g + red.b, 6) << red.r << "," << red.g << "," << red.b;
    int blues = 0;
    for (const Rgb& c : p) blues += c.b > c.r && c.b > c.g;
    EXPECT_GE(blues, 64) << "the sea needs a long run of blues";
}

// The scene scrolls the sea down one row per frame without end: the last row runs into the first.
TEST_F(Assets, SeaTilesWithoutASeam) {
    Bmp sea = ReadBmp("out/sea.bmp");
    ASSERT_EQ(sea.width, 640);
    ASSERT_EQ(sea.height, 480);
    ASSERT_EQ(sea.pixels.size(), 640u * 480u);
    for (bool rows : {true, false}) {
        const int n = rows ? 480 : 640;
        long largest = 0, total = 0;
        for (int i = 0; i + 1 < n; ++i) {
            long d = LineDifference(sea, rows, i, i + 1);
            largest = std::max(largest, d);
            total += d;
        }
        const long seam = LineDifference(sea, rows, n - 1, 0);
        EXPECT_LE(seam, largest) << (rows ? "rows" : "columns");
        // A periodic picture's seam is just another step; a wave that does not repeat exactly jumps there.
        EXPECT_LE(seam, 3 * total / (2 * (n - 1)))
            << (rows ? "rows" : "columns") << ": seam against the mean step";
        EXPECT_GT(total, 0) << "a flat sea shows no movement";
    }
    // Water: no transparent black in it, and blue on the whole.
    long r = 0, g = 0, b = 0;
    for (uint8_t index : sea.pixels) {
        ASSERT_NE(index, 0);
        r += sea.palette[index].r, g += sea.palette[index].g, b += sea.palette[index].b;
    }
    EXPECT_GT(b, g);
    EXPECT_GT(g, r);
}

TEST_F(Assets, SoundListNamesEightDistinctWavFiles) {
    const std::string list = ReadFile("out/sounds.txt");
    EXPECT_EQ(list.find('\r'), std::string::npos) << "LF line ends";
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.back(), '\n');
    std::vector<std::string> names = Lines(list);
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 8u);
    std::set<std::string> contents;
    for (const std::string& name : names) {
        EXPECT_GE(name.size(), 3u) << "the sound bank skips shorter lines";
        EXPECT_EQ(name.find('/'), std::string::npos) << name << ": found from the working directory";
        EXPECT_TRUE(FileExists("out/" + name)) << name;
        contents.insert(ReadFile("out/" + name));
    }
    EXPECT_EQ(contents.size(), 8u) << "eight different sounds";
}

TEST_F(Assets, SoundsAreShortQuietAtTheEndsAndBelowFullScale) {
    std::set<int> bits, channels, rates;
    for (const std::string& name : Lines(ReadFile("out/sounds.txt"))) {
        SCOPED_TRACE(name);
        Wav wav = ReadWav("out/" + name);
        bits.insert(wav.bits);
        channels.insert(wav.channels);
        rates.insert(wav.rate);
        EXPECT_TRUE(wav.bits == 8 || wav.bits == 16);
        EXPECT_TRUE(wav.channels == 1 || wav.channels == 2);
        EXPECT_GE(wav.Seconds(), 0.3);
        EXPECT_LE(wav.Seconds(), 1.5);
        ASSERT_FALSE(wav.samples.empty());
        double peak = 0;
        for (double s : wav.samples) peak = std::max(peak, std::abs(s));
        EXPECT_LE(peak, 0.5) << "leaves headroom for two sounds at once";
        EXPECT_GE(peak, 0.35) << "not so quiet that it cannot be heard";
        // No click: the first half millisecond and the last two stay near silence.
        const size_t head = size_t(0.0005 * wav.rate) * wav.channels,
                     tail = size_t(0.002 * wav.rate) * wav.channels;
        for (size_t i = 0; i < head; ++i) EXPECT_LE(std::abs(wav.samples[i]), 0.05) << "sample " << i;
        for (size_t i = wav.samples.size() - tail; i < wav.samples.size(); ++i)
            EXPECT_LE(std::abs(wav.samples[i]), 0.05) << "sample " << i;
    }
    EXPECT_EQ(bits, (std::set<int>{8, 16}));
    EXPECT_EQ(channels, (std::set<int>{1, 2}));
    EXPECT_EQ(rates, (std::set<int>{11025, 22050, 44100}));
}

// The same bytes on every run: two runs into two directories make identical files.
TEST_F(Assets, GeneratorIsDeterministic) {
    ASSERT_EQ(RunMakeAssets("again"), 0);
    std::set<std::string> first, second;
    for (const auto& entry : std::filesystem::directory_iterator("out"))
        first.insert(entry.path().filename());
    for (const auto& entry : std::filesystem::directory_iterator("again"))
        second.insert(entry.path().filename());
    EXPECT_EQ(first, second);
    EXPECT_EQ(first.size(), 12u) << "two pictures, eight sounds, the list and the window's icon";
    for (const std::string& name : first)
        EXPECT_TRUE(ReadFile("out/" + name) == ReadFile("again/" + name)) << name;
}

// The window's icon: 64 by 64, 32 bits with alpha, bottom-up; transparent in the corners of its
// rounded tile, opaque in the middle, where the ship is.
TEST_F(Assets, WindowIconIsTheShipOnARoundedTileWithAlpha) {
    const std::string b = ReadFile("out/icon.bmp");
    ASSERT_EQ(b.size(), 54u + 64u * 64u * 4u);
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(Get32(b, 10), 54u);
    EXPECT_EQ(int32_t(Get32(b, 18)), 64);
    EXPECT_EQ(int32_t(Get32(b, 22)), 64);
    EXPECT_EQ(Get16(b, 28), 32u);
    auto alpha = [&](int x, int y) { return uint8_t(b[54 + (size_t(63 - y) * 64 + x) * 4 + 3]); };
    for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
        EXPECT_EQ(alpha(x, y), 0) << "corner " << x << "," << y;
    EXPECT_EQ(alpha(32, 32), 255);
    EXPECT_EQ(alpha(32, 1), 255) << "the tile reaches the edge between its corners";
}

// With an icon folder: the icon theme's sizes as PNG files, each with its size in its header.
TEST_F(Assets, ThemeIconsArePngsOfEachSize) {
    ASSERT_EQ(RunMakeAssets("game icons"), 0);
    auto big32 = [](const std::string& b, size_t at) {
        return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
               uint32_t(uint8_t(b[at + 2])) << 8 | uint8_t(b[at + 3]);
    };
    for (uint32_t size : {16u, 24u, 32u, 48u, 64u, 128u, 256u}) {
        std::string name =
            "icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/sea-scroll.png";
        const std::string b = ReadFile(name);
        ASSERT_GT(b.size(), 33u) << name;
        EXPECT_EQ(b.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << name;
        EXPECT_EQ(b.substr(12, 4), "IHDR") << name;
        EXPECT_EQ(big32(b, 16), size) << name;
        EXPECT_EQ(big32(b, 20), size) << name;
        EXPECT_EQ(b.substr(b.size() - 8, 4), "IEND") << name;
    }
}

TEST(AssetsGenerator, ReportsFailureInsteadOfWritingHalfTheAssets) {
    TestDir dir;
    EXPECT_NE(RunMakeAssets(""), 0) << "no output directory given";
    WriteFile("plain-file", std::string("not a directory"));
    EXPECT_NE(RunMakeAssets("plain-file/out"), 0) << "output directory cannot be made";
}

}  // namespace
