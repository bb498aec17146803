// template.cpp -- the smallest whole Sea Scroll game, to copy and start from.
//
// It shows the program's shape and one of each thing a scene is made of:
//   - WinMain registers a window class, makes the window, brings the display up and runs the
//     message loop; whenever no message waits, the loop runs one idle pass, which draws a frame;
//   - the window procedure keeps the key table, plays a sound on Space and ends on Escape;
//   - a picture loaded from a BMP file, with its colour table as the screen palette;
//   - a sprite drawn in code, moved by the arrow keys, its colour 0 transparent;
//   - a line of text in the built-in font.
// It reads sea.bmp and sounds.txt (with the WAV files that it names) from its data folder: the
// demo's own files, which CMakeLists.txt copies into game/ beside the program.
#include "app/keys.h"
#include "common/program.h"
#include "display/bitmap.h"
#include "display/device.h"
#include "draw/font.h"
#include "draw/text.h"
#include "sound/sounds.h"

namespace {
constexpr int kSpriteSize = 32;
constexpr int kStep = 2;  // pixels a frame while an arrow key is held

Image* s_picture = nullptr;
Image* s_sprite = nullptr;
SpriteSheet* s_font = nullptr;
int s_spriteX = 304;
int s_spriteY = 224;
bool s_ready = false;  // the scene is loaded and the idle passes draw it
}  // namespace

// A ball in the palette's colour nearest yellow on colour 0, written into the image's pixel block
// and then onto its surface, which is what drawing uses.
static Image* MakeBall() {
    Image* ball = CreateImage(kSpriteSize, kSpriteSize);
    if (!ball) return nullptr;
    int colour = FindNearestColour(255, 220, 0);
    int r = kSpriteSize / 2;
    for (int y = 0; y < kSpriteSize; ++y)
        for (int x = 0; x < kSpriteSize; ++x) {
            int dx = x - r, dy = y - r;
            ball->rows[y][x] = (unsigned char)(dx * dx + dy * dy < r * r ? colour : 0);
        }
    WritePixelBlockToSurface(ball, kSpriteSize);
    return ball;
}

static void LoadScene() {
    OpenSounds("sounds.txt");  // a missing list shows its box; the game goes on silent
    LoadBitmapPalette("sea.bmp");
    s_picture = CreateImage(640, 480);
    if (s_picture) LoadBitmapImage("sea.bmp", s_picture);
    s_sprite = MakeBall();
    s_font = BuildFontSheet(1, 2, RgbColour{255, 255, 255}, RgbColour{0, 0, 0});
    s_ready = true;
}

static void ReleaseScene() {
    s_ready = false;
    FreeSpriteSheet(s_font);
    DestroyImage(s_sprite);
    DestroyImage(s_picture);
    DestroyImage(g_backImage);
    g_backImage = nullptr;
    ShutdownDisplay(kShutdownQuietly);  // also deletes the sound bank
}

// One idle pass: move the sprite, draw the frame into g_backImage and present it. The host
// paces presents to 60 a second, so one step a frame is a steady speed.
static void IdlePass() {
    if (!s_ready) return;
    if (IsKeyDown(VK_LEFT)) s_spriteX -= kStep;
    if (IsKeyDown(VK_RIGHT)) s_spriteX += kStep;
    if (IsKeyDown(VK_UP)) s_spriteY -= kStep;
    if (IsKeyDown(VK_DOWN)) s_spriteY += kStep;
    DrawImage(g_backImage, s_picture, 0, 0, nullptr, kDrawOpaque, 0);
    DrawImage(g_backImage, s_sprite, s_spriteX, s_spriteY, nullptr, kDrawTransparent, 0);
    const TextItem text[] = {{"Arrow keys move, Space sounds, Escape ends", 152, 16}, {nullptr, 0, 0}};
    DrawTextItems(g_backImage, s_font, text, 0);
    PresentIfReady();
}

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
            if (wParam == VK_ESCAPE) PostMessageA(window, WM_CLOSE, 0, 0);
            if (wParam == VK_SPACE) PlaySoundEffect(1);
            PressKey((uint16_t)wParam);
            return 0;
        case WM_KEYUP:
            ReleaseKey((uint16_t)wParam);
            return 0;
        case WM_DESTROY:
            ReleaseScene();
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    windowClass.lpszClassName = "TemplateClass";
    if (!RegisterClassA(&windowClass)) return 1;
    g_mainWindow = CreateWindowExA(0, "TemplateClass", "Template", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                                   nullptr, nullptr, instance, nullptr);
    if (!g_mainWindow) return 1;
    ShowWindow(g_mainWindow, showCommand);
    ClearKeys();
    // The display: 640 by 480 in 256 colours; its failure has shown a box already.
    if (!InitDisplay()) return 1;
    g_backImage = CreateImage(640, 480);
    if (!g_backImage) return 1;
    LoadScene();

    MSG msg;
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!GetMessageA(&msg, nullptr, 0, 0)) return (int)msg.wParam;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else {
            IdlePass();
        }
    }
}
