// sdl_gpu_objects_test.cpp -- the GPU path makes and frees its SDL renderer and textures in step:
// SDL's calls are wrapped at link time (CMakeLists.txt) to count the live objects the host made,
// on SDL's offscreen driver, whose GL runs without a display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/hosts/host.h"
#include "platform/hosts/sdl/sdl_host.h"
#include "platform/hosts/sdl/sdl_internal.h"

namespace {

int s_liveRenderers = 0;
int s_liveTextures = 0;

}  // namespace

// The host's own calls come here (-Wl,--wrap); SDL's own, such as a renderer freeing the textures
// still made on it, do not, so a texture the host forgets stays counted.
extern "C" {
SDL_Renderer* __real_SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags);
void __real_SDL_DestroyRenderer(SDL_Renderer* renderer);
SDL_Texture* __real_SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h);
void __real_SDL_DestroyTexture(SDL_Texture* texture);

SDL_Renderer* __wrap_SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
    SDL_Renderer* renderer = __real_SDL_CreateRenderer(window, index, flags);
    if (renderer) s_liveRenderers++;
    return renderer;
}
void __wrap_SDL_DestroyRenderer(SDL_Renderer* renderer) {
    if (renderer) s_liveRenderers--;
    __real_SDL_DestroyRenderer(renderer);
}
SDL_Texture* __wrap_SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
    SDL_Texture* texture = __real_SDL_CreateTexture(renderer, format, access, w, h);
    if (texture) s_liveTextures++;
    return texture;
}
void __wrap_SDL_DestroyTexture(SDL_Texture* texture) {
    if (texture) s_liveTextures--;
    __real_SDL_DestroyTexture(texture);
}
}

#if defined(__SANITIZE_ADDRESS__)
// In the sanitizer build AddressSanitizer still watches every access, but LeakSanitizer's check
// at the end is off for this program: Mesa's GL driver keeps blocks from a library unloaded before
// the check, whose frames no suppression can name. What the host itself makes and frees is
// counted above instead.
extern "C" int __lsan_is_turned_off() {
    return 1;
}
#endif

namespace {

HostPalette Grey() {
    static HostPalette palette;
    for (int i = 0; i < 256; i++) {
        palette.colours[i] = {(uint8_t)i, (uint8_t)i, (uint8_t)i};
        palette.argb[i] = 0xFF000000u | (uint32_t)i * 0x010101u;
        palette.rgba[i] = 0xFF000000u | (uint32_t)i * 0x010101u;
    }
    palette.changed = true;
    return palette;
}

void Present(int width, int height) {
    std::vector<uint8_t> frame((size_t)width * height, 7);
    HostPresent(frame.data(), width, width, height, Grey());
}

class SdlGpuObjects : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SEAGAME_RENDER", "gpu", 1);
        setenv("SEAGAME_WINDOWED", "1", 1);
    }
    void TearDown() override {
        HostCloseWindow();
        SDL_Quit();
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        unsetenv("SEAGAME_RENDER");
        unsetenv("SEAGAME_WINDOWED");
    }
    // Opens the window on the GPU path; false (the test skipped) where the driver has no GL.
    bool OpenOnGpu() {
        if (!HostOpenWindow(640, 480)) return false;
        return g_sdl.path == PresentPath::Gpu && g_sdl.renderer;
    }
};

TEST_F(SdlGpuObjects, EveryRendererAndTextureMadeIsFreedThroughResizesSwitchesAndReopening) {
    for (int round = 0; round < 2; round++) {  // a second window after the first is closed
        if (!OpenOnGpu()) GTEST_SKIP() << "no GL on SDL's offscreen driver here: " << SDL_GetError();
        EXPECT_EQ(s_liveRenderers, 1);
        Present(640, 480);
        EXPECT_EQ(s_liveTextures, 1) << "the frame's texture";
        // A frame of another size makes the texture again, and frees the old one.
        const int sizes[][2] = {{320, 240}, {640, 480}, {641, 480}, {640, 480}};
        for (const auto& size : sizes) {
            Present(size[0], size[1]);
            EXPECT_EQ(s_liveTextures, 1) << "after a frame of " << size[0] << "x" << size[1];
        }
        // Alt+Enter both ways, and the window resized.
        ToggleFullscreen();
        HostPollEvents();
        Present(640, 480);
        ToggleFullscreen();
        SDL_SetWindowSize(SdlHostWindow(), 900, 700);
        HostPollEvents();
        Present(640, 480);
        EXPECT_EQ(s_liveRenderers, 1) << "after Alt+Enter and a resize";
        EXPECT_EQ(s_liveTextures, 1) << "after Alt+Enter and a resize";
        HostCloseWindow();
        EXPECT_EQ(s_liveRenderers, 0) << "after closing the window, round " << round;
        EXPECT_EQ(s_liveTextures, 0) << "after closing the window, round " << round;
    }
}

TEST_F(SdlGpuObjects, TurningToTheSurfaceFreesTheRendererAndItsTexture) {
    if (!OpenOnGpu()) GTEST_SKIP() << "no GL on SDL's offscreen driver here: " << SDL_GetError();
    Present(640, 480);
    testing::internal::CaptureStderr();
    UseSurfaceInstead("texture");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("frames go through the window's own surface"), std::string::npos) << err;
    EXPECT_EQ(s_liveRenderers, 0);
    EXPECT_EQ(s_liveTextures, 0);
    Present(640, 480);  // on the surface now
    EXPECT_EQ(s_liveTextures, 0);
}

}  // namespace
