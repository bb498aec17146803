// platform_ddraw_test.cpp -- the display device on the test host: interfaces and their counts,
// every refusal, fills, unclipped and keyed copies, locks and pitch, lost surfaces, flips with
// their palette, and injected failures.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/core/expand.h"
#include "platform/hosts/services.h"
#include "platform/hosts/testing/testhost.h"
#include "tests/support/platform_setup.h"
#include "tests/support/surfaces.h"

namespace {

// A window and a device in exclusive 640 by 480 by 8 mode, as the program brings them up.
struct PlatformDisplay : ::testing::Test {
    HWND window = nullptr;
    IDirectDraw2* device = nullptr;

    void SetUp() override {
        window = MakeTestWindow();
        ASSERT_NE(window, nullptr);
        device = MakeTestDevice();
        ASSERT_NE(device, nullptr);
        // The level has to come first: without exclusive mode SetDisplayMode answers
        // DDERR_NOEXCLUSIVEMODE.
        ASSERT_EQ(device->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
        ASSERT_EQ(device->SetDisplayMode(640, 480, 8, 0, 0), DD_OK);
    }
    void TearDown() override {
        // The device is null when SetUp stopped at an earlier assertion.
        if (device) device->Release();
    }
    // Hands the caller the surface's one reference, to be released by the test. On failure the
    // expectation is recorded and the result may be null.
    IDirectDrawSurface* Offscreen(DWORD width, DWORD height) {
        DDSURFACEDESC desc = OffscreenDesc(width, height);
        IDirectDrawSurface* surface = nullptr;
        EXPECT_EQ(device->CreateSurface(&desc, &surface, nullptr), DD_OK);
        return surface;
    }
};

// The flipping chain on that device, released at the end.
struct PlatformChain : PlatformDisplay {
    IDirectDrawSurface* primary = nullptr;
    IDirectDrawSurface* back = nullptr;

    void SetUp() override {
        PlatformDisplay::SetUp();
        // A fatal assertion leaves only the function it stands in, so the base SetUp returns
        // normally here even after failing, and device could be null.
        if (HasFatalFailure()) return;
        DDSURFACEDESC desc = PrimaryDesc();
        ASSERT_EQ(device->CreateSurface(&desc, &primary, nullptr), DD_OK);
        DDSCAPS caps = {DDSCAPS_BACKBUFFER};
        // This adds a reference of the fixture's own to the one the primary holds, which is why
        // both surfaces are released separately.
        ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
    }
    // Tests that release the chain themselves must set both pointers to null, or these lines would
    // release them a second time.
    void TearDown() override {
        if (back) back->Release();
        if (primary) primary->Release();
        PlatformDisplay::TearDown();
    }
    // A palette that is black but for entry 1.
    IDirectDrawPalette* IndexOnePalette(PALETTEENTRY colour) {
        PALETTEENTRY entries[256] = {};
        entries[1] = colour;
        IDirectDrawPalette* palette = nullptr;
        // Made without DDPCAPS_ALLOW256, so the display shows entries 0 and 255 as black and white
        // whatever the table holds; entry 1 is unaffected. The caller releases the palette.
        EXPECT_EQ(device->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr), DD_OK);
        return palette;
    }
};

// Writes pixels through a lock; the padding after each row gets `padding`.
void Write(IDirectDrawSurface* surface, const std::vector<uint8_t>& pixels, uint8_t padding = 0xEE) {
    // A failure here ends this helper only; the calling test carries on with the failure recorded.
    ASSERT_TRUE(WriteSurfacePixels(surface, pixels, padding));
}

// A linear congruential generator with unsigned wrap-around: the same seed gives the same bytes on
// every run, so tests can compare against a pattern they rebuild.
std::vector<uint8_t> Pattern(int width, int height, int seed) {
    std::vector<uint8_t> out((size_t)width * height);
    uint32_t state = 0x12345u + seed;
    for (auto& p : out) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so bits 16 to 23 are used.
        p = (uint8_t)(state >> 16);
    }
    return out;
}

TEST(PlatformDevice, InterfacesShareOneCountAndFreeAtZero) {
    IDirectDraw* first = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &first, nullptr), DD_OK);
    EXPECT_EQ(PlatformLiveObjects().directDraws, 1);
    IDirectDraw2* second = nullptr;
    // The count goes to 2 here, so releasing first leaves 1 and releasing second leaves 0,
    // although the calls go through different interfaces.
    ASSERT_EQ(first->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&second)), S_OK);
    ASSERT_NE(second, nullptr);
    GUID other = IID_IDirectDraw2;
    // One changed bit is enough to make an interface id the object does not know.
    other.Data1 ^= 1;
    // Starts as a non-null pointer, so the null found afterwards proves that the refused call
    // cleared it.
    void* none = &other;
    EXPECT_EQ(first->QueryInterface(other, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(first->Release(), 1u);
    EXPECT_EQ(PlatformLiveObjects().directDraws, 1);
    EXPECT_EQ(second->Release(), 0u);
    EXPECT_EQ(PlatformLiveObjects().directDraws, 0);

    // Preset to a non-null address for the same reason: refusing an outer object must also clear
    // the result.
    IDirectDraw* refused = reinterpret_cast<IDirectDraw*>(&other);
    int outer = 0;
    EXPECT_EQ(DirectDrawCreate(nullptr, &refused, reinterpret_cast<IUnknown*>(&outer)),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(PlatformLiveObjects().total(), 0);
}

TEST(PlatformDevice, CooperativeLevelAndModeRefusals) {
    HWND window = MakeTestWindow();
    IDirectDraw2* device = MakeTestDevice();
    ASSERT_NE(device, nullptr);
    // Tried before any cooperative level is set; the same call is repeated below at the normal
    // level, which does not allow it either.
    EXPECT_EQ(device->SetDisplayMode(640, 480, 8, 0, 0), DDERR_NOEXCLUSIVEMODE);
    // The address of a local variable serves as a handle that is not null and yet names no window.
    int notAWindow = 0;
    struct {
        HWND window;
        DWORD flags;
        HRESULT result;
    } levels[] = {
        {nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN, DDERR_INVALIDPARAMS},
        {reinterpret_cast<HWND>(&notAWindow), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN, DDERR_INVALIDPARAMS},
        {window, DDSCL_EXCLUSIVE, DDERR_INVALIDPARAMS},
        {window, DDSCL_FULLSCREEN, DDERR_INVALIDPARAMS},
        {window, DDSCL_NORMAL | DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN, DDERR_INVALIDPARAMS},
        {window, 0, DDERR_INVALIDPARAMS},
        {window, DDSCL_NORMAL, DD_OK},
    };
    // The rows run in order, and the last one leaves the device at the normal level, on which the
    // next two refusals depend. Exclusive and full screen are accepted only together, and not
    // combined with normal.
    for (auto& c : levels) EXPECT_EQ(device->SetCooperativeLevel(c.window, c.flags), c.result) << c.flags;
    EXPECT_EQ(device->SetDisplayMode(640, 480, 8, 0, 0), DDERR_NOEXCLUSIVEMODE);
    DDSURFACEDESC primary = PrimaryDesc();
    IDirectDrawSurface* surface = nullptr;
    // An exclusive level is needed for a primary surface as well, not just for changing the mode.
    EXPECT_EQ(device->CreateSurface(&primary, &surface, nullptr), DDERR_NOEXCLUSIVEMODE);
    ASSERT_EQ(device->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    // Two kinds of refusal are kept apart: a zero size, zero depth or unknown flag is an invalid
    // parameter, while a well-formed mode that the display does not offer is unsupported.
    struct {
        DWORD width, height, bits, flags;
        HRESULT result;
    } modes[] = {
        {640, 480, 8, 0, DD_OK},
        {640, 480, 16, 0, DDERR_UNSUPPORTED},
        {800, 600, 8, 0, DDERR_UNSUPPORTED},
        {0, 480, 8, 0, DDERR_INVALIDPARAMS},
        {640, 480, 0, 0, DDERR_INVALIDPARAMS},
        {640, 480, 8, 2, DDERR_INVALIDPARAMS},
    };
    for (auto& m : modes)
        EXPECT_EQ(device->SetDisplayMode(m.width, m.height, m.bits, 0, m.flags), m.result)
            << m.width << "x" << m.bits;
    device->Release();
}

TEST_F(PlatformDisplay, CreateSurfaceRefusesBadDescriptionsAndLeavesNothingBehind) {
    // A side of 16384 is still valid and 16385 is not. Two sides of 16384 pass that check but ask
    // for 268,435,456 bytes, so that row expects an out of memory result instead.
    struct Case {
        DWORD size, flags, caps, width, height;
        HRESULT result;
    } cases[] = {
        {DDSURFACEDESC_SIZE + 8, DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 8, 8,
         DDERR_INVALIDPARAMS},
        {0, DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 8, 8, DDERR_INVALIDPARAMS},
        {DDSURFACEDESC_SIZE, DDSD_CAPS | DDSD_WIDTH, DDSCAPS_OFFSCREENPLAIN, 8, 8, DDERR_INVALIDPARAMS},
        {DDSURFACEDESC_SIZE, DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 0, 8,
         DDERR_INVALIDPARAMS},
        {DDSURFACEDESC_SIZE, DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 8, 0,
         DDERR_INVALIDPARAMS},
        {DDSURFACEDESC_SIZE, DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 0xFFFFFFFFu, 8,
         DDERR_INVALIDPARAMS},
        {DDSURFACEDESC_SIZE, DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 16385, 8,
         DDERR_INVALIDPARAMS},
        {DDSURFACEDESC_SIZE, DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 8, 0x80000000u,
         DDERR_INVALIDPARAMS},
        {DDSURFACEDESC_SIZE, DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 16384, 16384,
         DDERR_OUTOFMEMORY},
        {DDSURFACEDESC_SIZE, DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_FLIP, 8,
         8, DDERR_INVALIDPARAMS},
        {DDSURFACEDESC_SIZE, DDSD_CAPS, DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX, 0, 0,
         DDERR_INVALIDPARAMS},
        {DDSURFACEDESC_SIZE, DDSD_CAPS | DDSD_BACKBUFFERCOUNT, DDSCAPS_PRIMARYSURFACE, 0, 0,
         DDERR_INVALIDPARAMS},
    };
    for (auto& c : cases) {
        DDSURFACEDESC desc = OffscreenDesc(c.width, c.height);
        // The helper's valid description is overwritten field by field, so each row can be wrong
        // in its own way, including the structure size.
        desc.dwSize = c.size;
        desc.dwFlags = c.flags;
        desc.ddsCaps.dwCaps = c.caps;
        // Set for all rows, but it counts only where the flags include DDSD_BACKBUFFERCOUNT. The
        // last two rows cover a flipping surface without that flag and the flag without a flipping
        // surface.
        desc.dwBackBufferCount = 1;
        // Non-null on purpose, so that the check below shows the refused call writing null.
        IDirectDrawSurface* surface = reinterpret_cast<IDirectDrawSurface*>(&desc);
        EXPECT_EQ(device->CreateSurface(&desc, &surface, nullptr), c.result) << c.width << "x" << c.height;
        EXPECT_EQ(surface, nullptr);
    }
    // From here the description is a good one, and the refusals come from the other arguments.
    DDSURFACEDESC desc = OffscreenDesc(8, 8);
    IDirectDrawSurface* surface = nullptr;
    EXPECT_EQ(device->CreateSurface(&desc, &surface, reinterpret_cast<IUnknown*>(device)),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(device->CreateSurface(nullptr, &surface, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(device->CreateSurface(&desc, nullptr, nullptr), DDERR_INVALIDPARAMS);
    // Counted after all the refusals, so a surface left over from any of them would show here.
    EXPECT_EQ(PlatformLiveObjects().surfaces, 0);
}

TEST_F(PlatformDisplay, FlippingChainHoldsItsBackBufferAndReleasesItWithThePrimary) {
    DDSURFACEDESC desc = PrimaryDesc();
    IDirectDrawSurface* primary = nullptr;
    ASSERT_EQ(device->CreateSurface(&desc, &primary, nullptr), DD_OK);
    // One call makes both the primary and its back buffer.
    EXPECT_EQ(PlatformLiveObjects().surfaces, 2);
    IDirectDrawSurface* again = nullptr;
    EXPECT_NE(device->CreateSurface(&desc, &again, nullptr), DD_OK);  // one primary at a time
    EXPECT_EQ(again, nullptr);
    DDSCAPS caps = {DDSCAPS_BACKBUFFER};
    IDirectDrawSurface* back = nullptr;
    ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
    ASSERT_NE(back, nullptr);
    // GetAttachedSurface had raised the count to 2.
    EXPECT_EQ(back->Release(), 1u);  // the primary's own reference remains
    ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
    caps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    // Preset to a live pointer, so a failed lookup that left it alone would be noticed.
    IDirectDrawSurface* missing = primary;
    EXPECT_EQ(primary->GetAttachedSurface(&caps, &missing), DDERR_NOTFOUND);
    EXPECT_EQ(missing, nullptr);
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    // The attachment goes one way: the primary leads to the back buffer, but asking the back
    // buffer finds nothing.
    EXPECT_EQ(back->GetAttachedSurface(&caps, &missing), DDERR_NOTFOUND);

    DDSURFACEDESC lock;
    std::memset(&lock, 0, sizeof lock);
    // Lock refuses a description whose size field is not filled in.
    lock.dwSize = DDSURFACEDESC_SIZE;
    ASSERT_EQ(back->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr), DD_OK);
    // The program gave no size for the chain; the buffers take it from the display mode.
    EXPECT_EQ(lock.dwWidth, 640u);
    EXPECT_EQ(lock.dwHeight, 480u);
    EXPECT_TRUE(lock.ddsCaps.dwCaps & DDSCAPS_BACKBUFFER);
    back->Unlock(nullptr);

    EXPECT_EQ(back->Release(), 1u);
    // The last reference to the primary also drops the one it holds on the back buffer, so the
    // count of surfaces falls from 2 to 0.
    EXPECT_EQ(primary->Release(), 0u);
    EXPECT_EQ(PlatformLiveObjects().surfaces, 0);
    ASSERT_EQ(device->CreateSurface(&desc, &primary, nullptr), DD_OK);  // the display is free again
    // Released the other way round, the back buffer outlives its primary safely.
    ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
    // The primary is gone here while back keeps its own reference, so the back buffer must own
    // what it needs for drawing.
    EXPECT_EQ(primary->Release(), 0u);
    DDBLTFX fx = FillFx(3);
    EXPECT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    // A back buffer is made as part of its chain and cannot be restored alone, even after the
    // primary is gone.
    EXPECT_EQ(back->Restore(), DDERR_IMPLICITLYCREATED);
    EXPECT_EQ(back->Release(), 0u);
    EXPECT_EQ(PlatformLiveObjects().surfaces, 0);
}

TEST_F(PlatformDisplay, ColourFillsCoverTheirRectangleOnly) {
    IDirectDrawSurface* surface = Offscreen(10, 6);
    DDBLTFX fx = FillFx(0x1F7);  // the low byte is the palette index
    ASSERT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    EXPECT_EQ(ReadSurfacePixels(surface), std::vector<uint8_t>(60, 0xF7));
    fx.dwFillColor = 9;
    // Right and bottom are exclusive: this covers columns 2 to 4 and rows 1 to 2, six pixels.
    RECT rect = {2, 1, 5, 3};
    ASSERT_EQ(surface->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    std::vector<uint8_t> pixels = ReadSurfacePixels(surface);
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 10; x++)
            EXPECT_EQ(pixels[y * 10 + x], (x >= 2 && x < 5 && y >= 1 && y < 3) ? 9 : 0xF7) << x << "," << y;

    // An empty rectangle inside the surface is accepted and draws nothing, while an inverted one
    // is an error.
    struct {
        RECT rect;
        HRESULT result;
    } rects[] = {
        {{0, 0, 10, 6}, DD_OK},
        {{0, 0, 11, 6}, DDERR_INVALIDRECT},
        {{0, 0, 10, 7}, DDERR_INVALIDRECT},
        {{-1, 0, 5, 5}, DDERR_INVALIDRECT},
        {{5, 0, 4, 5}, DDERR_INVALIDRECT},
        {{3, 3, 3, 3}, DD_OK},
    };
    fx.dwFillColor = 1;
    for (auto& r : rects) {
        // Each round starts from a surface full of 1 and then tries to fill with 2, so a refused
        // call that drew anything is visible.
        ASSERT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
        RECT rect = r.rect;
        fx.dwFillColor = 2;
        EXPECT_EQ(surface->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL, &fx), r.result);
        // Of the two accepted rectangles only the full one reaches right edge 10 and leaves all 2;
        // the empty one has right edge 3 and leaves the 1s.
        std::vector<uint8_t> expected(60, r.result == DD_OK && rect.right == 10 ? 2 : 1);
        EXPECT_EQ(ReadSurfacePixels(surface), expected) << rect.left << "," << rect.right;
        // Puts the background value back for the next round. The last rectangle is empty, so the
        // loop ends with a surface full of 1, which the check after the refused calls relies on.
        fx.dwFillColor = 1;
    }
    DDBLTFX badFx = FillFx(4);
    badFx.dwSize = sizeof(DDBLTFX) + 4;
    EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &badFx), DDERR_INVALIDPARAMS);
    EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
    // A fill takes no source surface, and the call after it names no operation at all; both count
    // as unsupported, not as invalid parameters.
    EXPECT_EQ(surface->Blt(nullptr, surface, nullptr, DDBLT_COLORFILL, &fx), DDERR_UNSUPPORTED);
    EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT, &fx), DDERR_UNSUPPORTED);
    EXPECT_EQ(ReadSurfacePixels(surface), std::vector<uint8_t>(60, 1));
    surface->Release();
}

TEST_F(PlatformDisplay, BltFastRejectsRectanglesPastEitherSurfaceAndDrawsNothing) {
    IDirectDrawSurface* target = Offscreen(16, 8);
    IDirectDrawSurface* source = Offscreen(8, 4);
    // Source and background use different values, 5 and 1, so counting the 5s in the target gives
    // the number of pixels copied.
    Write(source, std::vector<uint8_t>(32, 5));
    struct Case {
        // Positions are unsigned, so -1 arrives as 0xFFFFFFFF. Adding the source width of 8 in 32
        // bits wraps to 7, which would look as if it fitted into 16 columns.
        DWORD x, y;
        bool hasRect;
        RECT rect;
        HRESULT result;
    } cases[] = {
        {8, 4, false, {}, DD_OK},                        // exactly at the bottom right corner
        {9, 0, false, {}, DDERR_INVALIDRECT},            // one column past
        {0, 5, false, {}, DDERR_INVALIDRECT},            // one row past
        {0xFFFFFFFFu, 0, false, {}, DDERR_INVALIDRECT},  // a negative position
        {0, 0xFFFFFFF0u, false, {}, DDERR_INVALIDRECT},
        {12, 6, true, {4, 2, 8, 4}, DD_OK},  // a source part, again exactly at the edge
        {13, 6, true, {4, 2, 8, 4}, DDERR_INVALIDRECT},
        {0, 0, true, {0, 0, 9, 4}, DDERR_INVALIDRECT},  // past the source's right edge
        {0, 0, true, {0, 0, 8, 5}, DDERR_INVALIDRECT},  // past its bottom
        {0, 0, true, {-1, 0, 4, 4}, DDERR_INVALIDRECT},
        {0, 0, true, {5, 0, 4, 4}, DDERR_INVALIDRECT},  // inverted
    };
    for (auto& c : cases) {
        Write(target, std::vector<uint8_t>(128, 1));
        RECT rect = c.rect;
        EXPECT_EQ(target->BltFast(c.x, c.y, source, c.hasRect ? &rect : nullptr, DDBLTFAST_WAIT), c.result)
            << c.x << "," << c.y;
        std::vector<uint8_t> pixels = ReadSurfacePixels(target);
        int changed = 0;
        for (uint8_t p : pixels) changed += p == 5;
        // Without a rectangle the whole 8 by 4 source is copied, 32 pixels. For refused rows the
        // area is computed but not used, so an inverted rectangle does no harm.
        int area = c.hasRect ? (rect.right - rect.left) * (rect.bottom - rect.top) : 32;
        EXPECT_EQ(changed, c.result == DD_OK ? area : 0) << c.x << "," << c.y;
    }
    EXPECT_EQ(target->BltFast(0, 0, nullptr, nullptr, 0), DDERR_INVALIDPARAMS);
    source->Release();
    target->Release();
}

// Source pixels equal to the key are skipped, and only those: values next to the key are copied.
TEST_F(PlatformDisplay, SourceKeySkipsExactlyTheKey) {
    // 37 is not a multiple of 4, 8 or 16, so whatever block size a row loop uses, some pixels
    // remain for its tail.
    const int width = 37, height = 5;  // vector blocks and a tail in every row
    // Key 0 makes the value below it wrap to 255, and 200 lies above 127, where a signed byte
    // comparison would see a negative number.
    for (uint8_t key : {(uint8_t)0, (uint8_t)200}) {
        IDirectDrawSurface* target = Offscreen(width + 3, height + 2);
        IDirectDrawSurface* source = Offscreen(width, height);
        std::vector<uint8_t> sourcePixels(width * height);
        for (int i = 0; i < width * height; i++) {
            // The key's direct neighbours would vanish if the comparison were an ordering or a
            // range instead of equality.
            uint8_t choices[] = {key, (uint8_t)(key + 1), (uint8_t)(key - 1), (uint8_t)(i * 7)};
            // Mixes the four choices without a plain period: indices 0 to 4 pick choices 0, 1, 2,
            // 0 and 1.
            sourcePixels[i] = choices[(i * 5 + i / 3) % 4];
        }
        Write(source, sourcePixels);
        std::vector<uint8_t> before = Pattern(width + 3, height + 2, key);
        Write(target, before);
        DDCOLORKEY colourKey = {key, key};
        ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &colourKey), DD_OK);
        // Placed at (2, 1) in a target 3 wider and 2 higher, the copy leaves a margin on all four
        // sides.
        ASSERT_EQ(target->BltFast(2, 1, source, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
        // Starting from the old pixels means the margins are compared too, not just the area
        // drawn.
        std::vector<uint8_t> expected = before;
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++) {
                uint8_t s = sourcePixels[y * width + x];
                if (s != key) expected[(y + 1) * (width + 3) + x + 2] = s;
            }
        EXPECT_EQ(ReadSurfacePixels(target), expected) << (int)key;
        // Without the flag the key means nothing.
        ASSERT_EQ(target->BltFast(2, 1, source, nullptr, DDBLTFAST_NOCOLORKEY), DD_OK);
        std::vector<uint8_t> after = ReadSurfacePixels(target);
        for (int y = 0; y < height; y++)
            EXPECT_EQ(std::memcmp(&after[(y + 1) * (width + 3) + 2], &sourcePixels[y * width], width), 0);
        // Removing the key leaves a keyed copy with no key to use.
        ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
        EXPECT_EQ(target->BltFast(0, 0, source, nullptr, DDBLTFAST_SRCCOLORKEY), DDERR_NOCOLORKEY);
        // A refused keyed copy must not fall back to a plain one.
        EXPECT_EQ(ReadSurfacePixels(target), after);
        source->Release();
        target->Release();
    }
}

// An 8-bit surface has no colour above 255: such a key is refused, and the key set before stays.
// (Taken as its low byte, 256 would have made index 0 transparent.)
TEST_F(PlatformDisplay, ColourKeysAbove255AreRefused) {
    IDirectDrawSurface* target = Offscreen(4, 1);
    IDirectDrawSurface* source = Offscreen(4, 1);
    Write(source, {0, 5, 7, 1});
    Write(target, {9, 9, 9, 9});
    DDCOLORKEY five = {5, 5};
    ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &five), DD_OK);
    // The three keys fail differently: 256 has low byte 0, 0x105 has low byte 5, and the last is
    // valid in its low value but not in its high one.
    for (DDCOLORKEY wide : {DDCOLORKEY{256, 256}, DDCOLORKEY{0x105, 0x105}, DDCOLORKEY{5, 0x1FF}}) {
        EXPECT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &wide), DDERR_INVALIDPARAMS)
            << wide.dwColorSpaceLowValue;
        EXPECT_EQ(target->SetColorKey(DDCKEY_DESTBLT, &wide), DDERR_INVALIDPARAMS)
            << wide.dwColorSpaceLowValue;
    }
    ASSERT_EQ(target->BltFast(0, 0, source, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    // Key 5 still holds: the second pixel keeps its 9, and the 0 in the first is copied.
    EXPECT_EQ(ReadSurfacePixels(target), (std::vector<uint8_t>{0, 9, 7, 1}));
    // The target never had a valid destination key, and the refused attempts above must not have
    // given it one.
    EXPECT_EQ(target->BltFast(0, 0, source, nullptr, DDBLTFAST_DESTCOLORKEY), DDERR_NOCOLORKEY);
    source->Release();
    target->Release();
}

TEST_F(PlatformDisplay, DestinationKeyNeedsAKeyOnTheTargetAndDrawsOnlyOntoIt) {
    IDirectDrawSurface* target = Offscreen(4, 2);
    IDirectDrawSurface* source = Offscreen(4, 2);
    Write(source, {3, 0, 3, 0, 3, 3, 0, 0});
    Write(target, {9, 9, 8, 8, 9, 8, 9, 8});
    EXPECT_EQ(target->BltFast(0, 0, source, nullptr, DDBLTFAST_DESTCOLORKEY), DDERR_NOCOLORKEY);
    EXPECT_EQ(ReadSurfacePixels(target), (std::vector<uint8_t>{9, 9, 8, 8, 9, 8, 9, 8}));
    DDCOLORKEY nine = {9, 9}, zero = {0, 0};
    ASSERT_EQ(target->SetColorKey(DDCKEY_DESTBLT, &nine), DD_OK);
    ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &zero), DD_OK);
    ASSERT_EQ(target->BltFast(0, 0, source, nullptr, DDBLTFAST_DESTCOLORKEY), DD_OK);
    // The source key is set but its flag is not passed, so zeros are copied too: each 9 takes the
    // source value, as at the second pixel, and each 8 stays.
    EXPECT_EQ(ReadSurfacePixels(target), (std::vector<uint8_t>{3, 0, 8, 8, 3, 8, 0, 8}));
    // The first copy used up most of the 9s, so the target is written again before trying both
    // keys together.
    Write(target, {9, 9, 8, 8, 9, 8, 9, 8});
    ASSERT_EQ(target->BltFast(0, 0, source, nullptr, DDBLTFAST_DESTCOLORKEY | DDBLTFAST_SRCCOLORKEY), DD_OK);
    // Now a pixel changes only where the target is 9 and the source is not 0, so the second and
    // seventh pixels keep their 9.
    EXPECT_EQ(ReadSurfacePixels(target), (std::vector<uint8_t>{3, 9, 8, 8, 3, 8, 9, 8}));
    // Rows long enough for the block loop, with both keys in play.
    IDirectDrawSurface* wideTarget = Offscreen(37, 3);
    IDirectDrawSurface* wideSource = Offscreen(37, 3);
    std::vector<uint8_t> from = Pattern(37, 3, 4), onto = Pattern(37, 3, 5);
    // Steps of 3 and 2 bring the keys together in all combinations: index 0 has both, 3 has only
    // the source key, 2 only the destination key.
    for (size_t i = 0; i < from.size(); i++) {
        if (i % 3 == 0) from[i] = 0;
        if (i % 2 == 0) onto[i] = 9;
    }
    Write(wideSource, from);
    Write(wideTarget, onto);
    wideTarget->SetColorKey(DDCKEY_DESTBLT, &nine);
    wideSource->SetColorKey(DDCKEY_SRCBLT, &zero);
    ASSERT_EQ(wideTarget->BltFast(0, 0, wideSource, nullptr, DDBLTFAST_DESTCOLORKEY | DDBLTFAST_SRCCOLORKEY),
              DD_OK);
    std::vector<uint8_t> expected = onto;
    // Tests onto, not expected, because the destination key is compared with the target as it was
    // before the copy.
    for (size_t i = 0; i < from.size(); i++)
        if (onto[i] == 9 && from[i] != 0) expected[i] = from[i];
    EXPECT_EQ(ReadSurfacePixels(wideTarget), expected);
    wideSource->Release();
    wideTarget->Release();
    // Exactly one of the two key kinds has to be named per call; both at once or neither is
    // refused.
    EXPECT_EQ(target->SetColorKey(DDCKEY_SRCBLT | DDCKEY_DESTBLT, &nine), DDERR_INVALIDPARAMS);
    EXPECT_EQ(target->SetColorKey(0, &nine), DDERR_INVALIDPARAMS);
    source->Release();
    target->Release();
}

// Copies within one surface read every source pixel before it is overwritten.
TEST_F(PlatformDisplay, OverlappingCopiesWithinOneSurface) {
    const int width = 40, height = 20;
    // The offsets cover moves down, up and sideways. In the row that moves 5 to the right within
    // the same lines, a plain left-to-right copy would read pixels it had already replaced.
    struct Case {
        RECT from;
        DWORD x, y, trans;
    } cases[] = {
        {{0, 0, 40, 15}, 0, 2, 0},
        {{0, 3, 40, 20}, 0, 0, 0},
        {{0, 0, 30, 15}, 3, 2, 0},
        {{3, 2, 33, 17}, 0, 0, 0},
        {{0, 0, 30, 15}, 5, 0, 0},
        {{5, 0, 35, 15}, 0, 1, 0},
        {{0, 0, 30, 15}, 3, 2, DDBLTFAST_SRCCOLORKEY},
        {{3, 2, 33, 17}, 1, 0, DDBLTFAST_SRCCOLORKEY},
    };
    for (auto& c : cases) {
        IDirectDrawSurface* surface = Offscreen(width, height);
        DDCOLORKEY key = {0, 0};
        // Set for all rows, but it matters only in the two that pass DDBLTFAST_SRCCOLORKEY.
        surface->SetColorKey(DDCKEY_SRCBLT, &key);
        std::vector<uint8_t> before = Pattern(width, height, c.x);
        // Puts a transparent pixel at every third position, so the keyed rows have holes through
        // which the old target must show.
        for (size_t i = 0; i < before.size(); i += 3) before[i] = 0;
        Write(surface, before);
        RECT from = c.from;
        ASSERT_EQ(surface->BltFast(c.x, c.y, surface, &from, c.trans), DD_OK);
        std::vector<uint8_t> expected = before;
        for (int y = 0; y < from.bottom - from.top; y++)
            for (int x = 0; x < from.right - from.left; x++) {
                // Reads from before, which stays unchanged, so the model behaves as if the source
                // had first been copied aside.
                uint8_t s = before[(from.top + y) * width + from.left + x];
                if (c.trans == 0 || s != 0) expected[(c.y + y) * width + c.x + x] = s;
            }
        EXPECT_EQ(ReadSurfacePixels(surface), expected)
            << from.left << "," << from.top << " to " << c.x << "," << c.y;
        surface->Release();
    }
}

// The same drawing on surfaces whose rows are padded gives the same pixels, and the padding is
// never written.
TEST_F(PlatformDisplay, PitchPaddingChangesNothingThatIsDrawn) {
    auto run = [&](int padding, std::vector<uint8_t>* result, std::vector<uint8_t>* pad) {
        // Set before the surfaces are created, so that their rows get this padding.
        TestSetPitchPadding(padding);
        IDirectDrawSurface* target = Offscreen(50, 30);
        IDirectDrawSurface* sprite = Offscreen(21, 13);
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof desc);
        desc.dwSize = DDSURFACEDESC_SIZE;
        ASSERT_EQ(target->Lock(nullptr, &desc, 0, nullptr), DD_OK);
        EXPECT_EQ(desc.lPitch, 50 + padding);
        target->Unlock(desc.lpSurface);
        std::vector<uint8_t> spritePixels = Pattern(21, 13, 1);
        for (size_t i = 0; i < spritePixels.size(); i += 2) spritePixels[i] = 0;
        // Sprite and target get different padding bytes, so sprite padding copied into the
        // target's padding would be recognised.
        Write(sprite, spritePixels, 0xAB);
        Write(target, Pattern(50, 30, 2), 0xCD);
        DDCOLORKEY key = {0, 0};
        sprite->SetColorKey(DDCKEY_SRCBLT, &key);
        // The target needs a source key of its own, because further down it is also the source of
        // a keyed copy onto itself.
        target->SetColorKey(DDCKEY_SRCBLT, &key);
        DDBLTFX fx = FillFx(77);
        // Ends exactly at the right edge, next to the padding, where a fill that runs too far
        // would be caught.
        RECT fill = {45, 0, 50, 30};
        ASSERT_EQ(target->Blt(&fill, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
        RECT part = {1, 2, 21, 13};
        // The part is 20 by 11, so it ends at column 49 and row 30, flush with the bottom of the
        // target.
        ASSERT_EQ(target->BltFast(29, 19, sprite, &part, DDBLTFAST_SRCCOLORKEY), DD_OK);
        ASSERT_EQ(target->BltFast(0, 0, sprite, nullptr, 0), DD_OK);
        // Source and destination overlap within the target, so the moving of rows is tried with
        // padding as well.
        ASSERT_EQ(target->BltFast(10, 5, target, &part, DDBLTFAST_SRCCOLORKEY), DD_OK);
        RECT lockRect = {40, 25, 50, 30};
        ASSERT_EQ(target->Lock(&lockRect, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        // The pointer belongs to the locked rectangle's corner, (40, 25), so offset 9 is column
        // 49, the last pixel before the padding. Rows are stepped with the reported pitch, not the
        // width.
        for (int y = 0; y < 5; y++) static_cast<uint8_t*>(desc.lpSurface)[y * desc.lPitch + 9] = 200;
        target->Unlock(nullptr);
        *result = ReadSurfacePixels(target);
        *pad = ReadSurfacePadding(target);
        sprite->Release();
        target->Release();
    };
    std::vector<uint8_t> plain, padded, plainPad, paddedPad;
    run(0, &plain, &plainPad);
    run(13, &padded, &paddedPad);
    EXPECT_EQ(plain, padded);
    EXPECT_TRUE(plainPad.empty());
    // All 13 bytes in each of the 30 rows still hold the value from the first write, after fills,
    // keyed copies and direct writes.
    EXPECT_EQ(paddedPad, std::vector<uint8_t>(13 * 30, 0xCD));
}

TEST_F(PlatformDisplay, LocksDescribeTheSurfaceAndBlockOtherUse) {
    IDirectDrawSurface* surface = Offscreen(30, 20);
    IDirectDrawSurface* other = Offscreen(30, 20);
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof desc);
    // The cleared description has size 0, which is refused before anything is locked, as the
    // DDERR_NOTLOCKED below confirms.
    EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(surface->Lock(nullptr, nullptr, DDLOCK_WAIT, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);
    desc.dwSize = DDSURFACEDESC_SIZE;
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(desc.dwWidth, 30u);
    EXPECT_EQ(desc.dwHeight, 20u);
    EXPECT_EQ(desc.lPitch, 30);
    EXPECT_TRUE(desc.dwFlags & DDSD_PITCH);
    EXPECT_TRUE(desc.ddsCaps.dwCaps & DDSCAPS_OFFSCREENPLAIN);
    uint8_t* base = static_cast<uint8_t*>(desc.lpSurface);
    // A copy is used so that the refused second lock cannot disturb the description of the first.
    DDSURFACEDESC second = desc;
    EXPECT_EQ(surface->Lock(nullptr, &second, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    DDBLTFX fx = FillFx(1);
    EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_SURFACEBUSY);
    // A locked surface is refused as a source as well as a target, so the copy is tried both ways.
    EXPECT_EQ(other->BltFast(0, 0, surface, nullptr, 0), DDERR_SURFACEBUSY);
    EXPECT_EQ(surface->BltFast(0, 0, other, nullptr, 0), DDERR_SURFACEBUSY);
    // Unlock takes null or the pointer that Lock gave. A wrong pointer is refused and leaves the
    // lock in place, so the next call can still succeed.
    EXPECT_EQ(surface->Unlock(base + 1), DDERR_INVALIDPARAMS);
    EXPECT_EQ(surface->Unlock(base), DD_OK);
    EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);

    RECT rect = {5, 3, 30, 20};
    ASSERT_EQ(surface->Lock(&rect, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // The pointer is that of the rectangle's corner: 3 rows of 30 bytes plus 5, or 95 bytes past
    // the start.
    EXPECT_EQ(static_cast<uint8_t*>(desc.lpSurface), base + 3 * 30 + 5);
    surface->Unlock(nullptr);
    // One column too wide, empty, and negative. Unlike a colour fill, a lock does not accept an
    // empty rectangle.
    RECT outside[] = {{5, 3, 31, 20}, {0, 0, 0, 5}, {-1, 0, 4, 4}};
    for (RECT& r : outside) EXPECT_EQ(surface->Lock(&r, &desc, DDLOCK_WAIT, nullptr), DDERR_INVALIDRECT);
    other->Release();
    surface->Release();
}

TEST_F(PlatformDisplay, LostSurfacesRefuseWorkUntilRestored) {
    IDirectDrawSurface* surface = Offscreen(8, 8);
    IDirectDrawSurface* other = Offscreen(8, 8);
    PlatformSetSurfaceLost(surface);
    DDBLTFX fx = FillFx(4);
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = DDSURFACEDESC_SIZE;
    EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_SURFACELOST);
    EXPECT_EQ(surface->BltFast(0, 0, other, nullptr, 0), DDERR_SURFACELOST);
    // Losing either surface stops a copy, so the lost one is tried as source too.
    EXPECT_EQ(other->BltFast(0, 0, surface, nullptr, 0), DDERR_SURFACELOST);
    EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
    // The injected failure applies to the next Restore only. The surface has to stay lost after
    // it, which the following fill checks.
    TestFailCall("IDirectDrawSurface::Restore", DDERR_GENERIC);
    EXPECT_EQ(surface->Restore(), DDERR_GENERIC);
    EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_SURFACELOST);
    // A restored surface may come back with another pitch: never keep one across locks.
    TestSetPitchPadding(5);
    EXPECT_EQ(surface->Restore(), DD_OK);
    EXPECT_EQ(surface->Restore(), DD_OK);  // nothing to do
    // The pixels are drawn anew after the restore, so the test does not depend on what a restored
    // surface contains.
    ASSERT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // The width of 8 plus the 5 bytes of padding set before the restore.
    EXPECT_EQ(desc.lPitch, 13);
    surface->Unlock(nullptr);
    EXPECT_EQ(ReadSurfacePixels(surface), std::vector<uint8_t>(64, 4));
    EXPECT_EQ(other->BltFast(0, 0, surface, nullptr, 0), DD_OK);
    EXPECT_EQ(ReadSurfacePixels(other), std::vector<uint8_t>(64, 4));
    other->Release();
    surface->Release();
}

TEST_F(PlatformChain, ALostChainFlipsAgainOnlyAfterThePrimaryIsRestored) {
    IDirectDrawSurface* image = Offscreen(640, 480);
    PlatformSetSurfaceLost(primary);
    EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
    // Only the primary was marked as lost, yet its back buffer refuses as well: the chain is lost
    // and restored as one, through the primary.
    EXPECT_EQ(back->BltFast(0, 0, image, nullptr, DDBLTFAST_WAIT), DDERR_SURFACELOST);
    EXPECT_EQ(back->Restore(), DDERR_IMPLICITLYCREATED);
    EXPECT_EQ(primary->Restore(), DD_OK);
    EXPECT_EQ(back->BltFast(0, 0, image, nullptr, DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    // Losing the back buffer loses the chain it belongs to.
    PlatformSetSurfaceLost(back);
    EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
    EXPECT_EQ(primary->Restore(), DD_OK);
    EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    // Only the two flips that returned DD_OK showed a frame; the refused ones left no trace.
    EXPECT_EQ(TestFrames().size(), 2u);
    image->Release();
}

// Flip swaps the buffers' memory: the back buffer then holds the frame shown before.
TEST_F(PlatformDisplay, FlipShowsTheBackBufferInTheDisplaysOwnPaletteAndSwapsTheBuffers) {
    // With padded rows, a captured frame has the right size and corner only if it is taken row by
    // row with the pitch.
    TestSetPitchPadding(7);
    DDSURFACEDESC desc = PrimaryDesc();
    IDirectDrawSurface* primary = nullptr;
    ASSERT_EQ(device->CreateSurface(&desc, &primary, nullptr), DD_OK);
    DDSCAPS caps = {DDSCAPS_BACKBUFFER};
    IDirectDrawSurface* back = nullptr;
    ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);

    DDBLTFX fx = FillFx(5);
    RECT corner = {630, 470, 640, 480};
    back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    fx.dwFillColor = 6;
    back->Blt(&corner, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    ASSERT_EQ(TestFrames().size(), 1u);
    // This reference is used only up to the next Flip, which adds another frame to the list.
    const TestFrame& first = TestFrames()[0];
    EXPECT_EQ(first.width, 640);
    EXPECT_EQ(first.height, 480);
    ASSERT_EQ(first.pixels.size(), 640u * 480u);
    EXPECT_EQ(first.at(0, 0), 5);
    EXPECT_EQ(first.at(629, 479), 5);
    EXPECT_EQ(first.at(630, 470), 6);
    EXPECT_EQ(first.at(639, 479), 6);
    // No palette yet: the display's own 3-3-2 colour cube, black at 0 and white at 255.
    for (int i = 0; i < 256; i++) {
        const PALETTEENTRY& entry = first.palette[i];
        // For example 37, binary 001 001 01, has red 1, green 1 and blue 1, giving 36, 36 and 85
        // in integer division.
        EXPECT_EQ(entry.peRed, ((i >> 5) & 7) * 255 / 7) << i;
        EXPECT_EQ(entry.peGreen, ((i >> 2) & 7) * 255 / 7) << i;
        EXPECT_EQ(entry.peBlue, (i & 3) * 255 / 3) << i;
    }
    // The front buffer had not been drawn on yet, so what comes back is all zero.
    EXPECT_EQ(ReadSurfacePixels(back), std::vector<uint8_t>(640 * 480, 0));  // the old front

    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(TestFrames()[1].at(0, 0), 0);
    EXPECT_EQ(ReadSurfacePixels(back)[0], 5);  // the first frame is back
    // Naming the back buffer explicitly does the same as passing null. It holds the first frame
    // again, so the corner shows 6.
    EXPECT_EQ(primary->Flip(back, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(TestFrames()[2].at(639, 479), 6);
    EXPECT_EQ(back->Flip(nullptr, DDFLIP_WAIT), DDERR_UNSUPPORTED);  // only the primary flips
    EXPECT_EQ(device->FlipToGDISurface(), DD_OK);

    back->Release();
    primary->Release();
    EXPECT_EQ(PlatformLiveObjects().surfaces, 0);
}

TEST_F(PlatformChain, APaletteIsRefusedWithoutItsFlagsOrWithAnOuterObject) {
    PALETTEENTRY entries[256] = {};
    IDirectDrawPalette* palette = nullptr;
    // DDPCAPS_ALLOW256 only adds to DDPCAPS_8BIT and is refused without it.
    EXPECT_EQ(device->CreatePalette(DDPCAPS_ALLOW256, entries, &palette, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(palette, nullptr);
    EXPECT_EQ(device->CreatePalette(DDPCAPS_8BIT, entries, &palette, reinterpret_cast<IUnknown*>(device)),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(PlatformLiveObjects().palettes, 0);
}

TEST_F(PlatformChain, APaletteIsItsOwnCopyHeldByThePrimaryAndShownWithTheNextFlip) {
    PALETTEENTRY entries[256];
    // Red, green and blue run differently over the index, so a mixed-up channel or entry shows in
    // the checks below.
    for (int i = 0; i < 256; i++) entries[i] = {(BYTE)i, (BYTE)(255 - i), (BYTE)(i / 2), 0};
    IDirectDrawPalette* palette = nullptr;
    ASSERT_EQ(device->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr), DD_OK);
    entries[5].peRed = 99;  // the palette holds its own copy
    ASSERT_EQ(primary->SetPalette(palette), DD_OK);
    EXPECT_EQ(palette->Release(), 1u);  // the primary keeps a reference
    EXPECT_EQ(PlatformLiveObjects().palettes, 1);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    ASSERT_EQ(TestFrames().size(), 1u);
    const TestFrame& shown = TestFrames()[0];
    // Still 5, not the 99 written into the caller's array after the palette was made.
    EXPECT_EQ(shown.palette[5].peRed, 5);
    EXPECT_EQ(shown.palette[5].peGreen, 250);
    EXPECT_EQ(shown.palette[255].peBlue, 127);

    back->Release();
    primary->Release();
    // The fixture's TearDown must not release them again.
    back = primary = nullptr;
    // The primary held the last reference to the palette, so both go together.
    EXPECT_EQ(PlatformLiveObjects().palettes, 0);
    EXPECT_EQ(PlatformLiveObjects().surfaces, 0);
}

// A palette made without DDPCAPS_ALLOW256 cannot define its first and last entries: the display
// shows them black and white whatever the table held. With the flag all 256 are the table's.
TEST_F(PlatformDisplay, OnlyAnAllow256PaletteDefinesEntriesZeroAnd255) {
    DDSURFACEDESC desc = PrimaryDesc();
    IDirectDrawSurface* primary = nullptr;
    ASSERT_EQ(device->CreateSurface(&desc, &primary, nullptr), DD_OK);
    PALETTEENTRY entries[256];
    // The exclusive or makes entry 0 (85, 40, 0) and entry 255 (170, 40, 255), so neither could be
    // taken for the black and white that the display puts there.
    for (int i = 0; i < 256; i++) entries[i] = {(BYTE)(i ^ 0x55), 40, (BYTE)i, 0};
    struct Case {
        DWORD flags;
        PALETTEENTRY first, last;
    };
    const Case cases[] = {
        {DDPCAPS_8BIT, {0, 0, 0, 0}, {255, 255, 255, 0}},
        {DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries[0], entries[255]},
    };
    for (const Case& c : cases) {
        IDirectDrawPalette* palette = nullptr;
        ASSERT_EQ(device->CreatePalette(c.flags, entries, &palette, nullptr), DD_OK);
        ASSERT_EQ(primary->SetPalette(palette), DD_OK);
        // The primary holds the palette from here on, so it is still valid for the flip.
        palette->Release();
        ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
        const PALETTEENTRY* shown = TestFrames().back().palette;
        for (int i : {0, 255}) {
            const PALETTEENTRY& want = i == 0 ? c.first : c.last;
            EXPECT_EQ(shown[i].peRed, want.peRed) << "flags " << c.flags << " entry " << i;
            EXPECT_EQ(shown[i].peGreen, want.peGreen) << "flags " << c.flags << " entry " << i;
            EXPECT_EQ(shown[i].peBlue, want.peBlue) << "flags " << c.flags << " entry " << i;
        }
        // Compares three bytes, the colours, and leaves the flags byte out.
        for (int i = 1; i < 255; i++) EXPECT_EQ(std::memcmp(&shown[i], &entries[i], 3), 0) << i;
    }
    primary->Release();
}

// A host that expands frames itself rebuilds its colour table when the palette changes.
TEST_F(PlatformChain, ExpandedFramesFollowPaletteChanges) {
    // With capture off the host expands each frame to 32-bit colours, so the results are read from
    // TestExpandedFrame and the list of frames stays empty.
    TestSetFrameCapture(false);
    IDirectDrawPalette* first = IndexOnePalette({200, 0, 0, 0});
    IDirectDrawPalette* second = IndexOnePalette({0, 200, 0, 0});
    DDBLTFX fx = FillFx(1);
    std::vector<uint32_t> seen;
    // The first palette is set twice to check that an unchanged one keeps its colours, then comes
    // a change, then no palette. The cast is needed because the list's elements must all have one
    // type.
    for (IDirectDrawPalette* palette : {first, first, second, static_cast<IDirectDrawPalette*>(nullptr)}) {
        primary->SetPalette(palette);
        // Drawn again before each flip, because the swap leaves an older buffer at the back.
        back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
        ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
        ASSERT_EQ(TestExpandedFrame().size(), 640u * 480u);
        seen.push_back(TestExpandedFrame()[640 * 480 - 1]);
    }
    // Without a palette, index 1 is the default palette's darkest blue.
    EXPECT_EQ(seen, (std::vector<uint32_t>{0xFFC80000u, 0xFFC80000u, 0xFF00C800u, 0xFF000055u}));
    EXPECT_TRUE(TestFrames().empty());
    first->Release();
    second->Release();
}

// A minimised or hidden window is shown nothing, while the program's flips go on working; the first
// frame shown again has the colours set meanwhile, in the host's table too.
TEST_F(PlatformChain, AWindowThatCannotBeSeenGetsNoPresents) {
    IDirectDrawPalette* first = IndexOnePalette({200, 0, 0, 0});
    IDirectDrawPalette* second = IndexOnePalette({0, 200, 0, 0});
    DDBLTFX fx = FillFx(1);
    // Draws each time, since the flip swaps the buffers. The assertion inside ends only this
    // lambda, not the test.
    auto flip = [&] {
        back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
        ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    };
    primary->SetPalette(first);
    flip();
    TestSetWindowShown(false);
    // Set while nothing can be shown, so the change must be remembered until the window is visible
    // again.
    primary->SetPalette(second);
    for (int i = 0; i < 3; i++) flip();
    // The three hidden flips returned DD_OK but added no frame to the first.
    EXPECT_EQ(TestFrames().size(), 1u);
    TestSetWindowShown(true);
    flip();
    ASSERT_EQ(TestFrames().size(), 2u);
    EXPECT_EQ(TestFrames()[1].palette[1].peGreen, 200);
    // The same palette is now checked through the host's own expansion, which has not been used in
    // this test before.
    TestSetFrameCapture(false);
    flip();
    ASSERT_EQ(TestExpandedFrame().size(), 640u * 480u);
    EXPECT_EQ(TestExpandedFrame()[0], 0xFF00C800u);
    first->Release();
    second->Release();
}

// What a host draws again when its window must be repainted is the frame the display holds: the
// primary's pixels after a flip (not the back buffer the next frame is drawn into), with the
// palette they were shown with; nothing before the first flip, and nothing once the primary is gone.
TEST_F(PlatformChain, TheShownFrameIsThePrimarysUntilItIsGone) {
    ShownFrame shown;
    EXPECT_FALSE(PlatformShownFrame(&shown)) << "a frame before any flip";
    IDirectDrawPalette* palette = IndexOnePalette({0, 0, 200, 0});
    primary->SetPalette(palette);
    // Two fill values tell the frames apart: 1 for the shown one, 2 for the one being drawn.
    DDBLTFX one = FillFx(1), two = FillFx(2);
    back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &one);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    // The next frame is being drawn: the shown one is still the first.
    back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &two);
    ASSERT_TRUE(PlatformShownFrame(&shown));
    ASSERT_EQ(shown.width, 640);
    ASSERT_EQ(shown.height, 480);
    ASSERT_GE(shown.pitch, 640);
    EXPECT_EQ(shown.pixels[0], 1);
    // The last pixel is reached with the reported pitch, which may be larger than 640.
    EXPECT_EQ(shown.pixels[(size_t)479 * shown.pitch + 639], 1);
    EXPECT_EQ(shown.palette->argb[1], 0xFF0000C8u);
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    // Asked again after the flip, because swapping the buffers puts other memory in front.
    ASSERT_TRUE(PlatformShownFrame(&shown));
    EXPECT_EQ(shown.pixels[0], 2);
    // Both references go, and the pointers are cleared so that TearDown leaves them alone.
    back->Release();
    back = nullptr;
    primary->Release();
    primary = nullptr;
    EXPECT_FALSE(PlatformShownFrame(&shown)) << "a frame of a released primary";
    palette->Release();
}

// The table a host expands through comes from the platform, so switching capture off and on again
// cannot leave the host with the colours of an earlier palette.
TEST_F(PlatformChain, ExpandedFramesUseThePresentPaletteAfterCaptureIsSwitchedBackOff) {
    IDirectDrawPalette* first = IndexOnePalette({200, 0, 0, 0});
    IDirectDrawPalette* second = IndexOnePalette({0, 200, 0, 0});
    DDBLTFX fx = FillFx(1);
    // Drawn only once. The first flip shows these pixels, the second shows the other buffer, and
    // the third brings them back, so the last frame has index 1 at its start.
    back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    // The palette changes in the captured step and not in the last one. A host that rebuilt its
    // table only on a change seen while expanding would still show red at the end.
    struct Step {
        bool capture;
        IDirectDrawPalette* palette;
    } steps[] = {{false, first}, {true, second}, {false, second}};
    for (const Step& step : steps) {
        TestSetFrameCapture(step.capture);
        primary->SetPalette(step.palette);
        ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    }
    // Only the middle step had capture on.
    ASSERT_EQ(TestFrames().size(), 1u);
    EXPECT_EQ(TestFrames()[0].palette[1].peGreen, 200);
    ASSERT_EQ(TestExpandedFrame().size(), 640u * 480u);
    EXPECT_EQ(TestExpandedFrame()[0], 0xFF00C800u);
    first->Release();
    second->Release();
}

TEST(PaletteExpansion, TheHostsTablesHoldTheColoursInTextureAndCanvasOrder) {
    PALETTEENTRY entries[256];
    // The flags byte is set to a non-zero value to show that it does not find its way into the
    // alpha.
    for (int i = 0; i < 256; i++) entries[i] = {(BYTE)i, (BYTE)(255 - i), (BYTE)(i * 7), (BYTE)0x5A};
    HostPalette palette{};
    BuildHostPalette(entries, &palette);
    for (int i = 0; i < 256; i++) {
        const PALETTEENTRY& e = entries[i];
        EXPECT_EQ(palette.colours[i].red, e.peRed) << i;
        EXPECT_EQ(palette.colours[i].green, e.peGreen) << i;
        EXPECT_EQ(palette.colours[i].blue, e.peBlue) << i;
        // Checked as a number: alpha in the top byte, then red, green and blue.
        EXPECT_EQ(palette.argb[i],
                  0xFF000000u | (uint32_t)e.peRed << 16 | (uint32_t)e.peGreen << 8 | e.peBlue)
            << i;
        uint8_t bytes[4];
        // Checked as bytes in memory instead, red first and alpha last, so the expectation does
        // not depend on the machine's byte order.
        std::memcpy(bytes, &palette.rgba[i], sizeof bytes);
        EXPECT_EQ(bytes[0], e.peRed) << i;
        EXPECT_EQ(bytes[1], e.peGreen) << i;
        EXPECT_EQ(bytes[2], e.peBlue) << i;
        EXPECT_EQ(bytes[3], 0xFF) << i;
    }
}

TEST(PaletteExpansion, EveryWidthIsExpandedRowByRowAndNothingPastItIsWritten) {
    uint32_t table[256];
    // For 254 and 255 the product needs a 25th bit, which falls on an alpha bit that is already
    // set and so changes nothing.
    for (int i = 0; i < 256; i++) table[i] = 0xFF000000u | (uint32_t)(i * 0x010305);
    // The widths lie at, just below and just above 8 and 16, where a loop working in blocks passes
    // to its tail; 1 and 3 are all tail.
    for (int width : {1, 3, 7, 8, 9, 15, 16, 17, 324, 640}) {
        // Both rows are longer than the width, by different amounts, so mixing up the two pitches
        // gives wrong pixels. The output length counts 32-bit words.
        const int height = 3, pitch = width + 5, outPitchWords = width + 3;
        std::vector<uint8_t> pixels((size_t)pitch * height);
        for (size_t i = 0; i < pixels.size(); i++) pixels[i] = (uint8_t)(i * 37 + 11);
        // Its top byte is 0x12 while that of each table entry is 0xFF, so no expanded pixel can be
        // mistaken for it.
        const uint32_t sentinel = 0x12345678u;
        std::vector<uint32_t> out((size_t)outPitchWords * height, sentinel);
        // The output pitch is passed in bytes, hence the factor 4.
        ExpandFrame(pixels.data(), pitch, width, height, table, out.data(), outPitchWords * 4);
        for (int y = 0; y < height; y++) {
            for (int x = 0; x < outPitchWords; x++) {
                uint32_t want = x < width ? table[pixels[(size_t)y * pitch + x]] : sentinel;
                ASSERT_EQ(out[(size_t)y * outPitchWords + x], want)
                    << "width " << width << " at (" << x << "," << y << ")";
            }
        }
    }
}

TEST(PlatformDevice, SurfacesOutlivingTheirDeviceStaySafe) {
    HWND window = MakeTestWindow();
    IDirectDraw2* device = MakeTestDevice();
    ASSERT_EQ(device->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    DDSURFACEDESC desc = OffscreenDesc(16, 16);
    IDirectDrawSurface *a = nullptr, *b = nullptr;
    ASSERT_EQ(device->CreateSurface(&desc, &a, nullptr), DD_OK);
    ASSERT_EQ(device->CreateSurface(&desc, &b, nullptr), DD_OK);
    // The count reaches 0 with two surfaces still alive, so surfaces do not keep a reference to
    // their device.
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(PlatformLiveObjects().directDraws, 0);
    DDBLTFX fx = FillFx(8);
    EXPECT_EQ(a->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    EXPECT_EQ(b->BltFast(0, 0, a, nullptr, 0), DD_OK);
    EXPECT_EQ(ReadSurfacePixels(b), std::vector<uint8_t>(256, 8));
    PlatformSetSurfaceLost(a);
    // Even restoring works without the device, so a surface needs nothing from it once made.
    EXPECT_EQ(a->Restore(), DD_OK);
    EXPECT_EQ(a->Release(), 0u);
    EXPECT_EQ(b->Release(), 0u);
    EXPECT_EQ(PlatformLiveObjects().total(), 1);  // the window
}

// Each call asks the host first and returns the injected code, with nothing made.
TEST_F(PlatformDisplay, InjectedFailuresComeBackFromEveryCall) {
    DDSURFACEDESC primaryDesc = PrimaryDesc();
    IDirectDrawSurface* primary = nullptr;
    ASSERT_EQ(device->CreateSurface(&primaryDesc, &primary, nullptr), DD_OK);
    IDirectDrawSurface* surface = Offscreen(8, 8);
    // The top bit is set, so as an HRESULT it is negative and counts as a failure. The test asks
    // for exactly this code back.
    const HRESULT code = (HRESULT)0x88760999u;
    DDSURFACEDESC desc = OffscreenDesc(8, 8);
    DDSURFACEDESC lockDesc = desc;
    DDBLTFX fx = FillFx(1);
    DDCOLORKEY key = {0, 0};
    DDSCAPS caps = {DDSCAPS_BACKBUFFER};
    PALETTEENTRY entries[256] = {};
    IDirectDrawSurface* made = nullptr;
    IDirectDrawPalette* palette = nullptr;
    IDirectDraw* first = nullptr;
    void* queried = nullptr;
    // Each row pairs the name under which the host counts and fails a call with the call itself,
    // and with the pointer it fills, or null if it has none. Lock stands last because a successful
    // one leaves the surface locked, and the copies and fills would then be refused as busy.
    struct Case {
        const char* name;
        std::function<HRESULT()> call;
        void** out;
    } cases[] = {
        {"DirectDrawCreate", [&] { return DirectDrawCreate(nullptr, &first, nullptr); }, (void**)&first},
        {"IDirectDraw::QueryInterface", [&] { return device->QueryInterface(IID_IDirectDraw2, &queried); },
         &queried},
        {"IDirectDraw2::SetCooperativeLevel",
         [&] { return device->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN); }, nullptr},
        {"IDirectDraw2::SetDisplayMode", [&] { return device->SetDisplayMode(640, 480, 8, 0, 0); }, nullptr},
        {"IDirectDraw2::CreateSurface", [&] { return device->CreateSurface(&desc, &made, nullptr); },
         (void**)&made},
        {"IDirectDraw2::CreatePalette",
         [&] { return device->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr); }, (void**)&palette},
        {"IDirectDraw2::FlipToGDISurface", [&] { return device->FlipToGDISurface(); }, nullptr},
        {"IDirectDrawSurface::GetAttachedSurface", [&] { return primary->GetAttachedSurface(&caps, &made); },
         (void**)&made},
        {"IDirectDrawSurface::SetColorKey", [&] { return surface->SetColorKey(DDCKEY_SRCBLT, &key); },
         nullptr},
        {"IDirectDrawSurface::BltFast", [&] { return surface->BltFast(0, 0, surface, nullptr, 0); }, nullptr},
        {"IDirectDrawSurface::Blt",
         [&] { return surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx); }, nullptr},
        {"IDirectDrawSurface::Restore", [&] { return surface->Restore(); }, nullptr},
        {"IDirectDrawSurface::Flip", [&] { return primary->Flip(nullptr, DDFLIP_WAIT); }, nullptr},
        {"IDirectDrawSurface::SetPalette", [&] { return primary->SetPalette(nullptr); }, nullptr},
        {"IDirectDrawSurface::Lock", [&] { return surface->Lock(nullptr, &lockDesc, 0, nullptr); }, nullptr},
    };
    for (auto& c : cases) {
        TestFailCall(c.name, code);
        int before = TestCallCount(c.name);
        // A non-null start value shows whether the failing call clears its result.
        if (c.out) *c.out = &desc;
        EXPECT_EQ(c.call(), code) << c.name;
        // A call that was made to fail is counted like any other.
        EXPECT_EQ(TestCallCount(c.name), before + 1) << c.name;
        if (c.out) {
            EXPECT_EQ(*c.out, nullptr) << c.name;
        }
        EXPECT_EQ(c.call(), DD_OK) << c.name;  // once only
        // The second call succeeded, so whatever it returned holds a reference: a new object, or
        // one more on the device in the query's case. All these interfaces derive from IUnknown,
        // so one cast serves them all.
        if (c.out && *c.out) static_cast<IUnknown*>(*c.out)->Release();
        // Two rows share the variable made, so it is cleared after use.
        if (c.out) *c.out = nullptr;
    }
    // Ends the lock taken by the last row's successful call.
    surface->Unlock(nullptr);
    surface->Release();
    primary->Release();
    // The Flip that was made to fail showed nothing; the one frame comes from its second call.
    EXPECT_EQ(TestFrames().size(), 1u);
    EXPECT_EQ(PlatformLiveObjects().surfaces, 0);
}

}  // namespace
