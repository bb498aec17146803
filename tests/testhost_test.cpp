// testhost_test.cpp -- the scripted host itself: frames captured per idle pass, boxes recorded
// with their pass and logged, the guards that keep a script from hanging, audio and the clock.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/host.h"
#include "platform/testing/testhost.h"

namespace {

LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Proc;
    windowClass.lpszClassName = "HostClass";
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, "HostClass", "", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
}

// A device with its flipping chain, released at the end of the test.
struct Chain {
    IDirectDraw2* device = nullptr;
    IDirectDrawSurface* primary = nullptr;
    IDirectDrawSurface* back = nullptr;

    explicit Chain(HWND window) {
        IDirectDraw* first = nullptr;
        DirectDrawCreate(nullptr, &first, nullptr);
        first->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&device));
        first->Release();
        device->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        device->SetDisplayMode(640, 480, 8, 0, 0);
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof desc);
        desc.dwSize = DDSURFACEDESC_SIZE;
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        desc.dwBackBufferCount = 1;
        device->CreateSurface(&desc, &primary, nullptr);
        DDSCAPS caps = {DDSCAPS_BACKBUFFER};
        primary->GetAttachedSurface(&caps, &back);
    }
    ~Chain() {
        back->Release();
        primary->Release();
        device->Release();
    }
    void Present(uint8_t colour) {
        DDBLTFX fx;
        std::memset(&fx, 0, sizeof fx);
        fx.dwSize = DDBLTFX_SIZE;
        fx.dwFillColor = colour;
        back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
        primary->Flip(nullptr, DDFLIP_WAIT);
    }
};

// The program's loop: each idle pass runs `pass`.
template <typename Pass>
int RunLoop(Pass pass) {
    MSG msg;
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!GetMessageA(&msg, nullptr, 0, 0)) return (int)msg.wParam;
            DispatchMessageA(&msg);
        } else {
            pass();
        }
    }
}

TEST(TestHost, FramesAreCapturedWithoutPaddingAndWithTheirPass) {
    TestSetPitchPadding(9);
    HWND window = MakeWindow();
    Chain chain(window);
    PALETTEENTRY entries[256] = {};
    entries[3] = {10, 20, 30, 0};
    IDirectDrawPalette* palette = nullptr;
    chain.device->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr);
    chain.primary->SetPalette(palette);
    palette->Release();
    chain.Present(1);  // before the first idle pass
    TestCloseBeforePass(4);
    unsigned passes = 0;
    RunLoop([&] {
        if (passes++ % 2 == 1) chain.Present((uint8_t)(2 + passes));
    });
    const auto& frames = TestFrames();
    ASSERT_EQ(frames.size(), 3u);
    unsigned wantPass[] = {0, 1, 3};
    uint8_t wantColour[] = {1, 4, 6};
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(frames[i].pass, wantPass[i]);
        ASSERT_EQ(frames[i].pixels.size(), 640u * 480u);
        EXPECT_EQ(frames[i].pixels, std::vector<uint8_t>(640 * 480, wantColour[i]));
        EXPECT_EQ(frames[i].palette[3].peGreen, 20);
    }
    EXPECT_EQ(TestIdlePasses(), 4u);
}

TEST(TestHost, BoxesAreRecordedWithTheirPassAndWrittenToStandardError) {
    HWND window = MakeWindow();
    TestCloseBeforePass(3);
    unsigned passes = 0;
    ::testing::internal::CaptureStderr();
    RunLoop([&] {
        if (passes++ == 2)
            MessageBoxA(window, "Game Failed.", "Couldn't Load Palette!", MB_OK | MB_ICONERROR);
    });
    std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(TestBoxes().size(), 1u);
    EXPECT_EQ(TestBoxes()[0].pass, 2u);
    EXPECT_EQ(TestBoxes()[0].type, MB_OK | MB_ICONERROR);
    EXPECT_TRUE(TestBoxes()[0].hadFocusOwner);
    EXPECT_NE(log.find("Couldn't Load Palette!"), std::string::npos) << log;
    EXPECT_NE(log.find("Game Failed."), std::string::npos) << log;
}

TEST(TestHost, WaitingWithoutAWindowEndsInAQuit) {
    MSG msg;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), 0);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(msg.message, WM_QUIT);
}

// A program that ignores both the close and the quit is stopped rather than left to hang.
TEST(TestHostDeathTest, AProgramThatNeverEndsIsStopped) {
    EXPECT_DEATH(
        {
            TestSetPassLimit(10);
            MSG msg;
            for (;;) PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        },
        "does not end");
}

TEST(TestHost, TheClockIsTheTestsAndWraps) {
    EXPECT_EQ(TestClock(), 0u);
    TestSetClock(0xFFFFFF00u);
    TestSetClockStep(0x80);
    MakeWindow();
    TestCloseBeforePass(3);
    std::vector<uint32_t> seen;
    RunLoop([&] { seen.push_back(timeGetTime()); });
    EXPECT_EQ(seen, (std::vector<uint32_t>{0xFFFFFF80u, 0u, 0x80u}));
}

TEST(TestHost, AudioIsWhatTheTestSays) {
    int rate = 0;
    EXPECT_TRUE(HostOpenAudio(&rate));
    EXPECT_EQ(rate, 44100);
    TestSetAudio(true, 22050);
    EXPECT_TRUE(HostOpenAudio(&rate));
    EXPECT_EQ(rate, 22050);
    EXPECT_EQ(TestAudioRate(), 22050);
    TestSetAudio(false);
    EXPECT_FALSE(HostOpenAudio(&rate));
    // Nothing plays: silence, two samples a frame.
    EXPECT_EQ(TestMixAudio(100), std::vector<int16_t>(200, 0));
    EXPECT_TRUE(TestMixAudio(0).empty());
}

TEST(TestHost, FailuresCanLastForever) {
    TestFailCall("DirectDrawCreate", DDERR_GENERIC, -1);
    IDirectDraw* device = nullptr;
    for (int i = 0; i < 5; i++) EXPECT_EQ(DirectDrawCreate(nullptr, &device, nullptr), DDERR_GENERIC);
    EXPECT_EQ(TestCallCount("DirectDrawCreate"), 5);
    EXPECT_EQ(PlatformLiveObjects().directDraws, 0);
}

}  // namespace
