// sdl_present_test.cpp -- the SDL host's present, without a window: where the frame goes in the
// window for every shape of window and way of scaling, the window's own size, the surface path's
// expansion and scaling against a model, the choice of path from the GL driver's answer and the
// machine's devices, and when the GPU path waits for vsync.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/hosts/sdl/sdl_present_fit.h"
#include "platform/hosts/sdl/sdl_present_letterbox.h"
#include "platform/hosts/sdl/sdl_present_scale.h"
#include "platform/hosts/sdl/sdl_present_choice.h"
#include "platform/hosts/sdl/sdl_present_device.h"
#include "platform/hosts/sdl/sdl_window_size.h"

namespace {

// One row of a fitting table: the window's size, then the frame's, then the wanted rectangle as x,
// y, width, height. An empty pair of braces for want means a rectangle of zeros, nothing to draw.
struct FitCase {
    const char* name;
    int windowWidth, windowHeight, frameWidth, frameHeight;
    FitRect want;
};

// N is deduced from the array passed by reference, so tables of different lengths share this loop
// and no count has to be kept in step by hand.
template <size_t N>
void ExpectFits(const FitCase (&cases)[N], FitMode mode) {
    for (const FitCase& c : cases) {
        FitRect got = FitFrame(c.windowWidth, c.windowHeight, c.frameWidth, c.frameHeight, mode);
        EXPECT_EQ(got, c.want) << c.name << ": got " << got.x << "," << got.y << " " << got.width << "x"
                               << got.height;
    }
}

// Below twice the frame's size the picture may take a fractional scale; from twice on it drops to
// a whole multiple. 1600x900 is limited by its height: 900 * 640 / 480 = 1200 wide, leaving bars
// of (1600 - 1200) / 2 = 200. 1920x1080 would allow 2.25 times but gets 2, so 1280x960 with bars
// of 320 and 60.
TEST(SdlFit, TheFrameIsCentredInTheLargestRectangleOfItsShape) {
    // Divisions round down, which the small and odd windows pin. For 1001x751 the height is 1001 *
    // 480 / 640 = 750.75, so 750. For 640x1 the width is 1.33, so 1, at x = (640 - 1) / 2 = 319. A
    // 1x1 window gives a height of 0, so callers can meet a rectangle that is empty in one
    // direction only.
    const FitCase cases[] = {
        {"exactly the frame", 640, 480, 640, 480, {0, 0, 640, 480}},
        {"same shape, larger", 1024, 768, 640, 480, {0, 0, 1024, 768}},
        {"wide: bars at the sides", 1600, 900, 640, 480, {200, 0, 1200, 900}},
        {"1080p: twice, not 2.25 times", 1920, 1080, 640, 480, {320, 60, 1280, 960}},
        {"tall: bars above and below", 640, 1000, 640, 480, {0, 260, 640, 480}},
        {"twice fits: whole multiples", 1280, 1024, 640, 480, {0, 32, 1280, 960}},
        {"twice in one way only", 1300, 900, 640, 480, {50, 0, 1200, 900}},
        {"three times, with room over", 2000, 1500, 640, 480, {40, 30, 1920, 1440}},
        {"4K", 3840, 2160, 640, 480, {640, 120, 2560, 1920}},
        {"smaller than the frame", 320, 320, 640, 480, {0, 40, 320, 240}},
        {"rounded down, never past the window", 1001, 751, 640, 480, {0, 0, 1001, 750}},
        {"odd bars: the extra pixel below", 640, 481, 640, 480, {0, 0, 640, 480}},
        {"one pixel high", 640, 1, 640, 480, {319, 0, 1, 1}},
        {"too small to show anything", 1, 1, 640, 480, {0, 0, 1, 0}},
        {"no window", 0, 0, 640, 480, {}},
        {"no frame", 640, 480, 0, 480, {}},
        {"huge window", 1 << 20, 1 << 20, 640, 480, {128, 131168, 1048320, 786240}},
    };
    ExpectFits(cases, FitMode::Auto);
}

// SEAGAME_SCALE=integer: whole multiples only, whatever room is left over.
TEST(SdlFit, IntegerScalingKeepsWholeMultiplesOnly) {
    // 1919 is one pixel short of three times 640, so the scale stays at 2 and x is (1919 - 1280) /
    // 2 = 319. When not even one multiple fits, the mode falls back to the fractional fit: 320x320
    // gives 320x240.
    const FitCase cases[] = {
        {"exactly the frame", 640, 480, 640, 480, {0, 0, 640, 480}},
        {"below twice: the frame's own size", 1000, 600, 640, 480, {180, 60, 640, 480}},
        {"1080p: twice", 1920, 1080, 640, 480, {320, 60, 1280, 960}},
        {"just under three times", 1919, 1440, 640, 480, {319, 240, 1280, 960}},
        {"three times", 1920, 1440, 640, 480, {0, 0, 1920, 1440}},
        {"smaller than the frame: the largest that fits", 320, 320, 640, 480, {0, 40, 320, 240}},
        {"no window", 0, 0, 640, 480, {}},
    };
    ExpectFits(cases, FitMode::Integer);
    EXPECT_EQ(FitModeNamed("integer"), FitMode::Integer);
    // The name must match exactly: a capital letter or a trailing space selects Auto, as an unset
    // variable does. The cast is required because the elements of a braced list in a range-for
    // must share one type, and a bare nullptr has its own.
    for (const char* other : {"", "Integer", "fill", "integer ", static_cast<const char*>(nullptr)})
        EXPECT_EQ(FitModeNamed(other), FitMode::Auto) << (other ? other : "(unset)");
}

// SEAGAME_WINDOWED's scale, and the window that fits the desktop's work area with its frame.
TEST(SdlWindowSize, WindowedScaleAndTheLargestWholeMultipleThatFits) {
    // A result of 0 means the value is not a usable scale. 16 is the largest accepted, and a
    // leading zero, a suffix or a sign is refused. The eleven-digit value does not fit in 32 bits
    // and must give 0 too, not a wrapped number.
    const struct {
        const char* value;
        int scale;
    } named[] = {{"1", 1},  {"2", 2},  {"16", 16}, {"17", 0},          {"0", 0},    {"", 0},
                 {"02", 0}, {"2x", 0}, {"-1", 0},  {"99999999999", 0}, {nullptr, 0}};
    for (const auto& n : named) EXPECT_EQ(WindowedScale(n.value), n.scale) << (n.value ? n.value : "(unset)");

    // The window's borders count against the work area. Twice 640x480 needs 1280 + 2 by 960 + 30,
    // so 1282x990 just allows 2 while 1280x960 drops to 1. The tighter direction decides: in the
    // 4K row the width has room for 5 but (2100 - 30) / 480 allows 4. The result does not go below
    // 1, even where the frame cannot fit.
    const struct {
        const char* name;
        int areaWidth, areaHeight, borderWidth, borderHeight;
        int scale;
    } areas[] = {
        {"1080p with a panel", 1920, 1040, 2, 30, 2},
        {"1024x768 work area", 1024, 740, 2, 30, 1},
        {"exactly twice, no room for the title bar", 1280, 960, 2, 30, 1},
        {"twice with the title bar", 1282, 990, 2, 30, 2},
        {"4K", 3840, 2100, 2, 30, 4},
        {"smaller than the frame: still 1", 600, 400, 2, 30, 1},
        {"no area known", 0, 0, 0, 0, 1},
    };
    for (const auto& a : areas)
        EXPECT_EQ(LargestWholeScale(a.areaWidth, a.areaHeight, 640, 480, a.borderWidth, a.borderHeight),
                  a.scale)
            << a.name;
}

// ---- the surface path's pixels

constexpr int kFrameWidth = 16;
// 16 * 12 is 192 pixels, so the frame can give each pixel its own palette index from 1 to 192 in
// one byte, leaving 0 to the bars.
constexpr int kFrameHeight = 12;
constexpr int kFramePadding = 5;  // bytes after every row of the frame: a scaler ignoring the pitch shows it
// Its top byte is 0xDE while Colour sets 0xFF there, so an unwritten word cannot be mistaken for a
// palette entry.
constexpr uint32_t kUntouched = 0xDEADBEEF;

// The index goes into bits 16 to 23 and its complement into bits 8 to 15, so no two indices share
// a colour. The seed moves only the low byte: index 1 is 0xFF01FE07 with seed 0 and 0xFF01FE08
// with seed 1.
uint32_t Colour(uint8_t index, int seed) {
    return 0xFF000000u | (uint32_t)index << 16 | (uint32_t)(255 - index) << 8 |
           (uint32_t)((index * 7 + seed) & 255);
}

struct ScaleCase {
    const char* name;
    int windowWidth, windowHeight, pitchPadding;  // pitchPadding: words after every target row
    int frameWidth = kFrameWidth;                 // a row's pixels are taken in fours, then the rest
};

TEST(SdlFrameScale, EveryPixelShowsTheFramePixelUnderItsCentreAndTheBarsShowEntryZero) {
    const ScaleCase cases[] = {
        {"1x", 16, 12, 0},
        {"1x with side bars", 21, 12, 3},
        {"2x", 32, 24, 0},
        {"2x with bars all round", 37, 29, 1},
        {"3x", 48, 36, 2},
        {"5x, odd", 80, 60, 0},
        {"fractional: 1.625x", 26, 20, 0},
        {"fractional, wide", 60, 20, 4},
        {"fractional, tall", 23, 40, 0},
        {"smaller than the frame", 10, 9, 0},
        {"2x, a frame 11 wide: three pixels past the last eight", 22, 24, 1, 11},
        {"2x, a frame 13 wide: five past the last eight", 26, 24, 0, 13},
        {"2x, a frame 3 wide: fewer than four", 6, 24, 2, 3},
    };
    for (const ScaleCase& c : cases) {
        const int frameWidth = c.frameWidth;
        std::vector<uint8_t> frame((size_t)(frameWidth + kFramePadding) * kFrameHeight, 0);
        for (int y = 0; y < kFrameHeight; y++)
            for (int x = 0; x < frameWidth; x++)
                frame[(size_t)y * (frameWidth + kFramePadding) + x] = (uint8_t)(1 + y * frameWidth + x);
        for (int seed : {0, 1}) {  // a second palette: every colour, the bars' too, changes
            uint32_t table[256];
            for (int i = 0; i < 256; i++) table[i] = Colour((uint8_t)i, seed);
            int pitchWords = c.windowWidth + c.pitchPadding;
            std::vector<uint32_t> pixels((size_t)pitchWords * c.windowHeight, kUntouched);
            PixelTarget target{reinterpret_cast<uint8_t*>(pixels.data()), pitchWords * 4, c.windowWidth,
                               c.windowHeight};
            FitRect fit = FitFrame(c.windowWidth, c.windowHeight, frameWidth, kFrameHeight, FitMode::Auto);
            ScalePlan plan;
            PlanScale(&plan, frameWidth, kFrameHeight, fit);
            FillBars(target, fit, table[0]);
            ScaleFrame(frame.data(), frameWidth + kFramePadding, table, plan, target);
            int wrong = 0;
            for (int y = 0; y < c.windowHeight && wrong < 5; y++) {
                for (int x = 0; x < pitchWords && wrong < 5; x++) {
                    uint32_t want = kUntouched;  // the padding of a row is never written
                    if (x < c.windowWidth) {
                        bool inside =
                            x >= fit.x && x < fit.x + fit.width && y >= fit.y && y < fit.y + fit.height;
                        int sx = (2 * (x - fit.x) + 1) * frameWidth / (2 * fit.width);
                        int sy = (2 * (y - fit.y) + 1) * kFrameHeight / (2 * fit.height);
                        want = inside ? table[1 + sy * frameWidth + sx] : table[0];
                    }
                    uint32_t got = pixels[(size_t)y * pitchWords + x];
                    if (got != want) {
                        ADD_FAILURE() << c.name << ", palette " << seed << ": (" << x << "," << y << ") is "
                                      << std::hex << got << ", expected " << want;
                        wrong++;
                    }
                }
            }
        }
    }
}

TEST(SdlFrameScale, APlanIsRemadeOnlyForANewFrameSizeOrRectangle) {
    ScalePlan plan;
    PlanScale(&plan, 16, 12, FitRect{0, 0, 26, 20});
    // An assertion that ends the test, because the next line writes to columns[0].
    ASSERT_EQ(plan.columns.size(), 26u);
    plan.columns[0] = 99;  // a plan kept is not worked out again
    PlanScale(&plan, 16, 12, FitRect{0, 0, 26, 20});
    EXPECT_EQ(plan.columns[0], 99u);
    // Only x differs here, yet the plan must be rebuilt, which wipes out the 99. Entry 0 belongs
    // to the rectangle's own left edge, not the window's, so it is frame column 0 again.
    PlanScale(&plan, 16, 12, FitRect{1, 0, 26, 20});
    EXPECT_EQ(plan.columns[0], 0u);
    PlanScale(&plan, 16, 12, FitRect{0, 0, 32, 24});
    EXPECT_EQ(plan.whole, 2);
    // The row counts must add up to the rectangle's height, or the picture would end short of it
    // or run past it.
    uint32_t rows = 0;
    for (uint32_t n : plan.rows) rows += n;
    EXPECT_EQ(rows, 24u);
}

// ---- the choice of path

struct ChoiceCase {
    const char* name;
    const char* forced;  // SEAGAME_RENDER
    GlAnswer answer;
    PresentPath want;
    bool refused;        // a line says the forced value was not followed
    bool risky = false;  // a line says the forced value was followed where GL was seen to crash
};

// Builds an answer in one expression for the table. The text carries the renderer's name or the
// reason there is none; the signal matters for Crashed.
GlAnswer Said(GlAnswer::Kind kind, const char* text = "", int signal = 0) {
    GlAnswer answer;
    answer.kind = kind;
    answer.text = text;
    answer.signal = signal;
    return answer;
}

TEST(SdlPresentChoice, TheGlDriversAnswerChoosesAndSeagameRenderForces) {
    const GlAnswer intel = Said(GlAnswer::Renderer, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)");
    const GlAnswer nvidia = Said(GlAnswer::Renderer, "NVIDIA GeForce GTX 1080/PCIe/SSE2");
    const GlAnswer llvmpipe = Said(GlAnswer::Renderer, "llvmpipe (LLVM 15.0.6, 256 bits)");
    const GlAnswer noGl = Said(GlAnswer::NoGl, "Could not create GL context");
    const GlAnswer crashed = Said(GlAnswer::Crashed, "", 11);
    const GlAnswer limited = Said(GlAnswer::Limited, "512 MB (ulimit -v), below the 3392 MB");
    GlAnswer intelLimited = intel, crashedLimited = crashed;
    intelLimited.limited = crashedLimited.limited = limited.text;
    const ChoiceCase cases[] = {
        {"hardware GL", nullptr, intel, PresentPath::Gpu, false},
        {"hardware GL, another vendor", nullptr, nvidia, PresentPath::Gpu, false},
        {"llvmpipe", nullptr, llvmpipe, PresentPath::Surface, false},
        {"softpipe", nullptr, Said(GlAnswer::Renderer, "softpipe"), PresentPath::Surface, false},
        {"swrast", nullptr, Said(GlAnswer::Renderer, "Software Rasterizer"), PresentPath::Surface, false},
        {"GL on D3D12's software adapter", nullptr,
         Said(GlAnswer::Renderer, "D3D12 (Microsoft Basic Render Driver)"), PresentPath::Surface, false},
        {"no GL", nullptr, noGl, PresentPath::Surface, false},
        {"a video driver without GL", nullptr, Said(GlAnswer::NotAsked), PresentPath::Surface, false},
        {"asking crashed", nullptr, crashed, PresentPath::Surface, false},
        {"empty is not forcing", "", intel, PresentPath::Gpu, false},
        {"forced software on hardware GL", "software", intel, PresentPath::Surface, false},
        {"forced software with no GL", "software", noGl, PresentPath::Surface, false},
        {"forced gpu on llvmpipe", "gpu", llvmpipe, PresentPath::Gpu, false},
        {"forced gpu with no GL: tried, and falls back when it fails", "gpu", noGl, PresentPath::Gpu, false},
        {"forced gpu where asking crashed: refused", "gpu", crashed, PresentPath::Surface, true},
        {"no GPU render device: not asked", nullptr, Said(GlAnswer::NoDevice), PresentPath::Surface, false},
        {"forced gpu without a GPU render device", "gpu", Said(GlAnswer::NoDevice), PresentPath::Gpu, false},
        {"an address space too small for GL", nullptr, limited, PresentPath::Surface, false},
        {"forced gpu in too small an address space: the user's choice, said", "gpu", intelLimited,
         PresentPath::Gpu, false, true},
        {"forced gpu where asking in too small an address space crashed: refused", "gpu", crashedLimited,
         PresentPath::Surface, true},
        {"a value neither: the machine's choice, said", "vulkan", intel, PresentPath::Gpu, true},
        {"names are lower case", "GPU", llvmpipe, PresentPath::Surface, true},
    };
    for (const ChoiceCase& c : cases) {
        PathChoice got = ChoosePresentPath(c.forced, c.answer);
        EXPECT_EQ(got.path, c.want) << c.name << ": " << got.why;
        EXPECT_EQ(got.refused, c.refused) << c.name << ": " << got.why;
        EXPECT_EQ(got.risky, c.risky) << c.name << ": " << got.why;
        EXPECT_FALSE(got.why.empty()) << c.name;
    }
    // The reason names what decided.
    EXPECT_NE(ChoosePresentPath(nullptr, llvmpipe).why.find("llvmpipe"), std::string::npos);
    EXPECT_NE(ChoosePresentPath(nullptr, crashed).why.find("signal 11"), std::string::npos);
    EXPECT_NE(ChoosePresentPath("gpu", intelLimited).why.find("ulimit -v"), std::string::npos);
    EXPECT_NE(ChoosePresentPath(nullptr, limited).why.find("ulimit -v"), std::string::npos);
    EXPECT_NE(ChoosePresentPath("software", intel).why.find("SEAGAME_RENDER=software"), std::string::npos);
}

// GL drivers that start a thread a processor were seen to crash below 0.3 GB and 0.15 GB a thread:
// a limit is too small only below that, however large the machine.
TEST(SdlPresentChoice, AnAddressSpaceLimitIsTooSmallForGlOnlyBelowWhatTheDriverNeeds) {
    const struct {
        uint64_t limitMegabytes;
        unsigned threads;
        bool tooSmall;
    } cases[] = {
        {512, 1, true},    {1024, 1, false},    {2048, 15, true},   {2600, 15, true}, {4096, 15, false},
        {8192, 32, false}, {65536, 256, false}, {16384, 128, true}, {256, 0, true},   {768, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.limitMegabytes < GlAddressSpaceNeedMegabytes(c.threads), c.tooSmall)
            << c.limitMegabytes << " MB with " << c.threads << " threads";
}

// Forced onto GL under a limit, the driver gets the most threads the limit holds by the same
// measure, and none (rasterising on the caller's thread) when not even one does.
TEST(SdlPresentChoice, ALimitedAddressSpaceBoundsTheGlDriversThreadsToWhatItHolds) {
    const struct {
        uint64_t limitMegabytes;
        unsigned threads, want;
    } cases[] = {
        {256, 15, 0},  {512, 15, 0},   {703, 15, 0},    {704, 15, 1}, {1024, 15, 2},
        {1536, 15, 5}, {3392, 15, 15}, {65536, 15, 15}, {1536, 0, 0}, {1536, 3, 3},
    };
    for (const auto& c : cases) {
        unsigned got = GlThreadsWithin(c.limitMegabytes, c.threads);
        EXPECT_EQ(got, c.want) << c.limitMegabytes << " MB with " << c.threads << " threads";
        // What is granted fits, and one more would not, unless the threads asked for are all granted.
        if (c.limitMegabytes >= GlAddressSpaceNeedMegabytes(0)) {
            EXPECT_GE(c.limitMegabytes, GlAddressSpaceNeedMegabytes(got)) << c.limitMegabytes << " MB";
        }
        if (got < c.threads) {
            EXPECT_LT(c.limitMegabytes, GlAddressSpaceNeedMegabytes(got + 1)) << c.limitMegabytes << " MB";
        }
    }
}

// A small /dev and /sys for each kind of machine.
class SdlGpuDevice : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/sdl_gpu_device_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        root_ = folder;
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    void Node(const std::string& name, const char* driver) {
        std::filesystem::create_directories(root_ + "/dev/dri");
        std::ofstream(root_ + "/dev/dri/" + name).put('\0');
        if (!driver) return;
        std::string device = root_ + "/sys/class/drm/" + name + "/device";
        std::filesystem::create_directories(device);
        std::filesystem::create_symlink(std::string("../../../bus/pci/drivers/") + driver,
                                        device + "/driver");
    }
    void File(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(root_ + path).parent_path());
        std::ofstream(root_ + path).put('\0');
    }
    std::string root_;
};

TEST_F(SdlGpuDevice, OnlyARenderNodeOfARealDriverOrAVendorsOwnDeviceCounts) {
    EXPECT_FALSE(GpuRenderDeviceUnder(root_)) << "no /dev/dri at all";
    std::filesystem::create_directories(root_ + "/dev/dri");
    File("/dev/dri/card0");
    EXPECT_FALSE(GpuRenderDeviceUnder(root_)) << "a display's card without a render node";
    Node("renderD128", "vgem");
    Node("renderD129", "vkms");
    EXPECT_FALSE(GpuRenderDeviceUnder(root_)) << "only software render nodes";
    Node("renderD130", "amdgpu");
    EXPECT_TRUE(GpuRenderDeviceUnder(root_)) << "a GPU's render node";
}

TEST_F(SdlGpuDevice, ARenderNodeOfUnknownDriverAndTheVendorsDevicesCount) {
    Node("renderD128", nullptr);
    EXPECT_TRUE(GpuRenderDeviceUnder(root_)) << "a render node whose driver cannot be read";
    for (const char* device : {"/dev/nvidiactl", "/dev/dxg"}) {
        std::filesystem::remove_all(root_ + "/dev");
        EXPECT_FALSE(GpuRenderDeviceUnder(root_));
        File(device);
        EXPECT_TRUE(GpuRenderDeviceUnder(root_)) << device;
    }
}

struct VsyncCase {
    uint32_t rate;
    int displayHz;
    bool asked;
    bool want;
};

TEST(SdlPresentChoice, VsyncOnlyWhereItKeepsTheRate) {
    // With asked false, a rate of 60 gets vsync unless the display is slower, as at 50 Hz. With
    // asked true the rates must be equal: 60 on 144 Hz and 30 on 60 Hz both give false. A
    // displayHz of 0 acts like 60, so 60 passes and 144 does not, and a rate of 0 gets no vsync
    // even when displayHz is 0 too.
    const VsyncCase cases[] = {
        {60, 60, false, true},  {60, 0, false, true},  {60, 144, false, true}, {60, 50, false, false},
        {60, 60, true, true},   {60, 0, true, true},   {60, 144, true, false}, {144, 60, true, false},
        {144, 144, true, true}, {144, 0, true, false}, {30, 60, true, false},  {0, 60, true, false},
        {0, 0, true, false},
    };
    for (const VsyncCase& c : cases)
        EXPECT_EQ(WantVsync(c.rate, c.displayHz, c.asked), c.want)
            << "rate " << c.rate << ", display " << c.displayHz << " Hz, asked " << c.asked;
}

// The letterbox over a run of presents and redraws, on a model of what the surface and the display
// hold in the bars beside the picture's rows and above and below it: after every step the display
// shows the bars' colour everywhere, and what is written and sent is no more than that needs. The
// first frame on a window the server painted black writes no bar and sends the picture alone;
// from then on every frame goes as whole rows.
TEST(SdlLetterbox, TheDisplayAlwaysShowsTheBarsAndGetsNoMoreThanItNeeds) {
    enum Held { Garbage, Colour };
    struct Case {
        const char* name;
        Letterbox start;
        bool displayBlack;  // the server painted the window in the bars' colour
        const char* steps;  // p: a present, r: a redraw
        const char* sends;  // P picture, R rows, W window, per step
        const char* fills;  // - none, s sides, w whole, per step
    } cases[] = {
        {"first frame on the server's black", Letterbox::Black, true, "pppp", "PRRR", "-s--"},
        {"a redraw after it", Letterbox::Black, true, "pprpr", "PRWRW", "-sw--"},
        {"a redraw before the sides", Letterbox::Black, true, "prpp", "PWRR", "-w--"},
        {"nothing known", Letterbox::Unknown, false, "ppp", "WRR", "w--"},
        {"a redraw of nothing known", Letterbox::Unknown, false, "rp", "WR", "w-"},
    };
    for (const Case& c : cases) {
        Held surfaceSides = Garbage, surfaceEnds = Garbage;
        Held displaySides = c.displayBlack ? Colour : Garbage, displayEnds = displaySides;
        Letterbox held = c.start;
        std::string sends, fills;
        for (const char* step = c.steps; *step; step++) {
            LetterboxStep s = PlanLetterbox(held, *step == 'r');
            if (s.fillSides || s.fillWhole) surfaceSides = Colour;
            if (s.fillWhole) surfaceEnds = Colour;
            fills += s.fillWhole ? 'w' : s.fillSides ? 's' : '-';
            if (*step == 'r') {
                ASSERT_EQ(s.send, LetterboxSend::Window) << c.name;
            }
            if (s.send != LetterboxSend::Picture) displaySides = surfaceSides;
            if (s.send == LetterboxSend::Window) displayEnds = surfaceEnds;
            sends += s.send == LetterboxSend::Picture ? 'P' : s.send == LetterboxSend::Rows ? 'R' : 'W';
            held = s.after;
            EXPECT_EQ(displaySides, Colour) << c.name << ", step " << step - c.steps << ": the side bars";
            EXPECT_EQ(displayEnds, Colour)
                << c.name << ", step " << step - c.steps << ": the bars above and below";
        }
        EXPECT_EQ(sends, c.sends) << c.name;
        EXPECT_EQ(fills, c.fills) << c.name;
    }
}

}  // namespace
