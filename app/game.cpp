// game.cpp -- the game states and the demo scene: loading, the title, the running scene with the
// scrolling sea, the ship under the arrow keys, the scrolling text band and random sound effects.
#include "app/game.h"

#include "app/keys.h"
#include "common/report.h"
#include "app/timing.h"
#include "common/program.h"
#include "display/bitmap.h"
#include "display/device_internal.h"
#include "draw/font.h"
#include "draw/wrap.h"
#include "sound/sounds.h"

uint8_t g_gameState = kLoading;

Image* g_shipImage = nullptr;
Image* g_seaImage = nullptr;
Image* g_bandImage = nullptr;
SpriteSheet* g_fontSheet = nullptr;
int32_t g_shipX = 10;
int32_t g_shipY = 10;
int32_t g_seaOffset = 0;
int32_t g_bandOffset = 0;
TextItem g_textItems[2] = {};
const ClipRect g_screenClip = {0, 640, 0, 480};

namespace {
bool s_released = false;     // the Closing branch has freed the scene and the display
bool s_closePosted = false;  // and its WM_CLOSE is in the queue
}  // namespace

// A failure box over the game's display; the display may already be gone after a failed image.
// Its line on standard error names the file, the cause and what the game does without it.
static void ShowLoadFailure(const char* title, const char* consequence) {
    WriteBoxLine(title, "Game Failed.", consequence);
    if (g_directDraw) g_directDraw->FlipToGDISurface();
    MessageBoxA(GetFocus(), "Game Failed.", title, MB_OK);
}

void StartGame() {
    if (!OpenSounds("sounds.txt")) {
        g_gameState = kFailed;
        PostMessageA(g_mainWindow, WM_CLOSE, 0, 0);
        return;
    }

    g_shipImage = CreateImage(128, 290);
    // A picture cut short is shown as far as it goes, without a box, and a line says so.
    if (!LoadBitmapImage("ship.bmp", g_shipImage))
        ShowLoadFailure("Couldn't LoadBitmap", "the game goes on without the ship");
    else
        WriteLoadFailureLine("the game shows the rows it holds");
    if (!LoadBitmapPalette("ship.bmp"))
        ShowLoadFailure("Couldn't LoadPalette", "the game goes on with the default palette");

    g_seaImage = CreateImage(640, 480);
    // A sea that cannot be read shows no box: the sea stays black, and a line says why.
    if (!LoadBitmapImage("sea.bmp", g_seaImage))
        WriteLoadFailureLine("the game goes on with a black sea");
    else
        WriteLoadFailureLine("the game shows the rows it holds, black above them");

    // After the palette: the text colour is matched to the palette just loaded.
    g_fontSheet = BuildFontSheet(1, 2, RgbColour{200, 0, 0}, RgbColour{0, 0, 0});

    g_textItems[0] = TextItem{"Press F1 To Start", 247, 235};
    g_textItems[1].text = nullptr;
    DrawTextItems(g_backImage, g_fontSheet, g_textItems, 0);
    PresentIfReady();

    g_bandImage = CreateImage(640, 24);
}

void TitleTick() {
    if (!IsKeyDown(VK_F1)) return;
    g_gameState = kRunning;
    g_textItems[0] = TextItem{"How about some scrolling text along the top of the screen matey.", 0, 1};
    DrawTextItems(g_bandImage, g_fontSheet, g_textItems, 0);
}

void PausedTick() {
    if (IsKeyDown(VK_F4)) g_gameState = kRunning;
}

void RunningTick() {
    // While the display's surfaces stay lost no flip waits for the display: rest instead.
    RestWhileDisplayLost();
    DrawWrapped(g_backImage, g_seaImage, 0, nullptr, 1, &g_seaOffset, &g_screenClip, kDrawOpaque, 0);
    // The test is on the old value, so 480 is drawn too: it looks the same as 0, and the sea stands
    // still for one frame in each cycle of 481. The band's cycle below does the same at -1.
    int32_t oldSea = g_seaOffset;
    g_seaOffset = oldSea + 1;
    if (oldSea > 479) g_seaOffset = 0;

    if (IsKeyDown(VK_LEFT)) g_shipX -= 2;
    if (IsKeyDown(VK_RIGHT)) g_shipX += 2;
    if (IsKeyDown(VK_UP)) g_shipY -= 2;
    if (IsKeyDown(VK_DOWN)) g_shipY += 2;
    DrawImage(g_backImage, g_shipImage, g_shipX, g_shipY, &g_screenClip, kDrawTransparent, 0);

    DrawWrapped(g_backImage, g_bandImage, 1, &g_bandOffset, 0, nullptr, &g_screenClip, kDrawTransparent, 0);
    int32_t oldBand = g_bandOffset;
    g_bandOffset = oldBand - 1;
    if (oldBand < 0) g_bandOffset = 639;

    if (TimeRandom(100) < 3) {
        uint8_t n = (uint8_t)(TimeRandom(8) + 1);
        if (!SoundBusy(n)) PlaySoundEffect(n);
    }

    PresentIfReady();
}

void ReleaseGame() {
    DestroyImage(g_bandImage);
    DestroyImage(g_seaImage);
    DestroyImage(g_shipImage);
    FreeSpriteSheet(g_fontSheet);
}

void GameTick() {
    switch (g_gameState) {
        case kLoading:
            g_gameState = kTitle;
            StartGame();
            break;
        case kTitle:
            TitleTick();
            break;
        case kRunning:
            RunningTick();
            break;
        case kClosing:
            // The waiting WM_CLOSE normally keeps further passes away, but a close that could
            // not be posted must not free the scene twice: release once, post until it is taken.
            if (!s_released) {
                s_released = true;
                ReleaseGame();
                ShutdownDisplay(kShutdownQuietly);
            }
            if (!s_closePosted) s_closePosted = PostMessageA(g_mainWindow, WM_CLOSE, 0, 0) != FALSE;
            break;
        case kFailed:
            break;
        case kPaused:
            PausedTick();
            break;
        default:
            break;
    }
}
