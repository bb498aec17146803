// winmain.cpp -- Flotsam's entry point: its window, start-up, the message loop with its idle
// passes, the window procedure and the end that Escape starts. The shape is the demo's: the engine
// reads the window, the frame image and the log through the globals app/winmain.h declares, and
// this program defines them.
#include <cstdio>

#include "common/files.h"
#include "app/keys.h"
#include "common/report.h"
#include "app/winmain.h"
#include "display/device.h"
#include "display/image.h"
#include "examples/flotsam/game.h"

namespace {
// A message box runs a nested loop that may hand keys to the window procedure in the middle of
// start-up or of a pass: the end starts only once start-up is over and never inside a pass.
bool s_startedUp = false;
bool s_inTick = false;
bool s_endStarted = false;
bool s_displayFailed = false;  // the run ends with status 1, so whoever started it can tell
constexpr int kStartFailed = 1;
}  // namespace

static LRESULT CALLBACK FlotsamWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Blanks the screen, says the best score on standard output and lets the next pass close.
static void EndGame() {
    s_endStarted = true;
    std::printf("flotsam: best score %d\n", BestScore());
    std::fflush(stdout);
    if (g_debugLog) {
        std::fclose(g_debugLog);
        g_debugLog = nullptr;
    }
    if (g_backImage) {
        ClearImage(g_backImage);
        if (g_backBuffer) {
            PresentFrame();
            PresentFrame();
        }
        DestroyImage(g_backImage);
        g_backImage = nullptr;
    }
    CloseGame();
}

static int CreateGameWindow(HINSTANCE instance, int showCommand) {
    int x = GetSystemMetrics(SM_CXSCREEN) / 2 - 320;
    int y = GetSystemMetrics(SM_CYSCREEN) / 2 - 240;
    g_mainWindow =
        CreateWindowExA(WS_EX_LEFT, "FlotsamClass", "Flotsam", WS_POPUP | WS_VISIBLE | WS_OVERLAPPEDWINDOW, x,
                        y, 640, 480, nullptr, nullptr, instance, nullptr);
    if (!g_mainWindow) return 0;
    ShowWindow(g_mainWindow, showCommand);
    UpdateWindow(g_mainWindow);
    ClearKeys();

    g_debugLog = OpenLogFile("debug.txt");
    if (!g_debugLog) {
        WriteBoxLine("Couldn't Open Debug File", "Game Failed.", "the game goes on without its log");
        MessageBoxA(GetFocus(), "Game Failed.", "Couldn't Open Debug File", MB_OK);
    }
    if (!InitDisplay()) {
        s_displayFailed = true;
        PostMessageA(g_mainWindow, WM_CLOSE, 0, 0);
        s_startedUp = true;
        return 1;
    }
    g_backImage = CreateImage(640, 480);
    if (!g_backImage) {
        if (g_directDraw) ShutdownDisplay(kErrorCreateBitmapSurface);
        PostMessageA(g_mainWindow, WM_CLOSE, 0, 0);
    }
    s_startedUp = true;
    return 1;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand) {
    (void)commandLine;
    if (!previousInstance) {
        WNDCLASSA windowClass = {};
        windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_BYTEALIGNCLIENT;
        windowClass.lpfnWndProc = FlotsamWindowProc;
        windowClass.hInstance = instance;
        windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
        windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        windowClass.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
        windowClass.lpszClassName = "FlotsamClass";
        if (!RegisterClassA(&windowClass)) return kStartFailed;
    }
    if (!CreateGameWindow(instance, showCommand)) return kStartFailed;

    MSG msg;
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!GetMessageA(&msg, nullptr, 0, 0)) return (int)msg.wParam;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else {
            s_inTick = true;
            FlotsamTick();
            s_inTick = false;
        }
    }
}

static LRESULT CALLBACK FlotsamWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            PostQuitMessage(s_displayFailed ? kStartFailed : 0);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (wParam == VK_ESCAPE || wParam == VK_F12) {
                if (s_startedUp && !s_endStarted && !s_inTick) EndGame();
            } else if (wParam == VK_F5) {
                PauseRound();
            }
            PressKey((uint16_t)wParam);
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            ReleaseKey((uint16_t)wParam);
            return 0;
        // Another window took the keyboard: a round must not go on unseen.
        case WM_ACTIVATEAPP:
            if (!wParam && s_startedUp && !s_inTick) PauseRound(true);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}
