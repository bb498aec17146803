// run.cpp -- the start-up, the message loop and the shut-down that every game on the engine shares.
#include "app/run.h"

#include <cstdio>

#include "app/keys.h"
#include "common/files.h"
#include "common/program.h"
#include "common/record.h"
#include "common/report.h"
#include "display/device_internal.h"
#include "display/image.h"

namespace {

const GameHooks* s_hooks = nullptr;
// A message box runs a nested loop that may hand messages to the window procedure in the middle
// of a hook: the key hook waits for start-up to be over and never runs inside another hook.
bool s_startedUp = false;
bool s_inHook = false;
bool s_released = false;
bool s_loadReached = false;  // the display and the frame came up, so load ran (or had nothing to do)
int s_status = 0;            // what the run ends with: 1 once start-up failed
constexpr int kStartFailed = 1;

// Stops the run before its first frame: the close is waiting before the first idle pass.
void FailStart() {
    s_status = kStartFailed;
    PostMessageA(g_mainWindow, WM_CLOSE, 0, 0);
}

void StartUp() {
    // A program that found nowhere to keep its log has said so already: no box for it then.
    g_debugLog = LogWanted() ? OpenLogFile("debug.txt") : nullptr;
    if (!g_debugLog && LogWanted()) {
        WriteBoxLine("Couldn't Open Debug File", "Game Failed.", "the game goes on without its log");
        MessageBoxA(GetFocus(), "Game Failed.", "Couldn't Open Debug File", MB_OK);
    }
    // Its failure has shown its box.
    if (!InitDisplay()) return FailStart();
    g_backImage = CreateImage(640, 480);
    if (!g_backImage) {
        // A failed surface has shut the display down with its box already; memory that could not
        // be had gets the same box.
        if (g_directDraw) ShutdownDisplay(kErrorCreateBitmapSurface);
        return FailStart();
    }
    s_loadReached = true;
    if (s_hooks->load) {
        s_inHook = true;
        bool loaded = s_hooks->load();
        s_inHook = false;
        if (!loaded) FailStart();
    }
}

// Once: the game's release, then the frame image, the display (and the sound bank) and the log.
void ShutDown() {
    if (s_released) return;
    s_released = true;
    if (s_loadReached && s_hooks->release) {
        s_inHook = true;
        s_hooks->release();
        s_inHook = false;
    }
    if (g_backImage) {
        DestroyImage(g_backImage);
        g_backImage = nullptr;
    }
    ShutdownDisplay(kShutdownQuietly);
    if (g_debugLog) {
        std::fclose(g_debugLog);
        g_debugLog = nullptr;
    }
}

void Key(WPARAM wParam, bool down, LPARAM lParam) {
    if (down)
        PressKey((uint16_t)wParam);
    else
        ReleaseKey((uint16_t)wParam);
    if (!s_hooks->key || !s_startedUp || s_inHook || s_released) return;
    s_inHook = true;
    s_hooks->key((int)wParam, down, down && (lParam & (1L << 30)) != 0);
    s_inHook = false;
}

LRESULT CALLBACK GameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (s_hooks && s_hooks->message && s_hooks->message(window, message, wParam, lParam, &result))
        return result;
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            Key(wParam, true, lParam);
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            Key(wParam, false, lParam);
            return 0;
        case WM_DESTROY:
            ShutDown();
            PostQuitMessage(s_status);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

}  // namespace

int RunGame(HINSTANCE instance, int showCommand, const GameHooks& hooks) {
    s_hooks = &hooks;
    s_startedUp = s_inHook = s_released = s_loadReached = false;
    s_status = 0;
    WNDCLASSA windowClass = {};
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_BYTEALIGNCLIENT;
    windowClass.lpfnWndProc = GameWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    windowClass.lpszClassName = g_program.name;
    if (!RegisterClassA(&windowClass)) return kStartFailed;
    int x = GetSystemMetrics(SM_CXSCREEN) / 2 - 320;
    int y = GetSystemMetrics(SM_CYSCREEN) / 2 - 240;
    g_mainWindow = CreateWindowExA(WS_EX_LEFT, g_program.name, g_program.title,
                                   WS_POPUP | WS_VISIBLE | WS_OVERLAPPEDWINDOW, x, y, 640, 480, nullptr,
                                   nullptr, instance, nullptr);
    if (!g_mainWindow) return kStartFailed;
    ShowWindow(g_mainWindow, showCommand);
    UpdateWindow(g_mainWindow);
    ClearKeys();
    StartUp();
    s_startedUp = true;

    MSG msg;
    for (;;) {
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!GetMessageA(&msg, nullptr, 0, 0)) return (int)msg.wParam;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else if (!s_released && !s_inHook) {
            // While the display's surfaces stay lost no flip waits for the display: rest instead.
            RestWhileDisplayLost();
            s_inHook = true;
            hooks.frame();
            s_inHook = false;
        }
    }
}

void QuitGame() {
    if (g_mainWindow) PostMessageA(g_mainWindow, WM_CLOSE, 0, 0);
}
