// testhost_test.cpp -- the scripted host itself: frames captured per idle pass, boxes recorded
// with their pass and logged, and the guards that keep a script from hanging.
#include <gtest/gtest.h>

#include "platform/hosts/testing/testhost.h"
#include "tests/support/platform_setup.h"

namespace {

LRESULT Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeWindow() {
    return MakeTestWindow(Proc);
}

// A device with its flipping chain, released at the end of the test. Every call is checked: a
// platform fault fails the test with the call's name instead of crashing it.
struct Chain {
    IDirectDraw2* device = nullptr;
    IDirectDrawSurface* primary = nullptr;
    IDirectDrawSurface* back = nullptr;

    // Under ASSERT_NO_FATAL_FAILURE: the test stops at the first call that fails.
    void Open(HWND window) {
        device = MakeExclusiveDevice(window);
        ASSERT_NE(device, nullptr) << "DirectDrawCreate, SetCooperativeLevel or SetDisplayMode failed";
        DDSURFACEDESC desc = PrimaryDesc();
        ASSERT_EQ(device->CreateSurface(&desc, &primary, nullptr), DD_OK) << "IDirectDraw2::CreateSurface";
        DDSCAPS caps = {DDSCAPS_BACKBUFFER};
        ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK)
            << "IDirectDrawSurface::GetAttachedSurface";
    }
    ~Chain() {
        if (back) back->Release();
        if (primary) primary->Release();
        if (device) device->Release();
    }
    void Present(uint8_t colour) {
        DDBLTFX fx = FillFx(colour);
        EXPECT_EQ(back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK)
            << "IDirectDrawSurface::Blt";
        EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK) << "IDirectDrawSurface::Flip";
    }
};

// The program's loop: each idle pass runs `pass`.
template <typename Pass>
int RunLoop(Pass pass) {
    return RunMessageLoop([&] {
        pass();
        return true;
    });
}

TEST(TestHost, FramesAreCapturedWithoutPaddingAndWithTheirPass) {
    TestSetPitchPadding(9);
    HWND window = MakeWindow();
    Chain chain;
    ASSERT_NO_FATAL_FAILURE(chain.Open(window));
    PALETTEENTRY entries[256] = {};
    entries[3] = {10, 20, 30, 0};
    IDirectDrawPalette* palette = nullptr;
    ASSERT_EQ(chain.device->CreatePalette(DDPCAPS_8BIT, entries, &palette, nullptr), DD_OK)
        << "IDirectDraw2::CreatePalette";
    EXPECT_EQ(chain.primary->SetPalette(palette), DD_OK) << "IDirectDrawSurface::SetPalette";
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

}  // namespace
