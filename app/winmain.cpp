// winmain.cpp -- the entry point: the window, start-up, the message loop with its idle passes, the
// window procedure and the shut-down sequence that Escape or F12 starts.
#include "app/winmain.h"

#include <cstdio>

#include "common/files.h"
#include "app/game.h"
#include "app/keys.h"
#include "common/report_internal.h"
#include "display/device_internal.h"
#include "display/image.h"

uint32_t g_frameCount = 0;
uint32_t g_firstFrame = 1;
uint32_t g_startTime = 0;
uint32_t g_endTime = 0;

// A message box runs a nested loop that can hand key messages to the window procedure in the
// middle of start-up, of a GameTick pass or of the shut-down sequence itself. The sequence frees
// g_backImage and closes the log, so it runs at most once, only once start-up has finished and
// never inside a pass: key-downs that arrive otherwise are absorbed (they still enter the key table).
namespace {
bool s_startedUp = false;
bool s_inGameTick = false;
bool s_shutdownStarted = false;
// The display never came up: the run ends with status 1 once its box is closed, so that whoever
// started the program can tell that it failed.
bool s_displayFailed = false;
// The window must be painted again: part of it was uncovered, or it was restored after it lost the
// screen. The still screens (the title, a pause) show their frame again at an idle pass, never
// inside a box's own loop, where flipping would hide the box; the running scene presents every
// pass anyway. A display that lost its surfaces may refuse them back for a while: the frame is
// tried again each pass, a frame's time apart, until it is shown.
bool s_repaintDue = false;
// The still screen on show has been copied into the frame image's pixel block: the frame is drawn
// on its surface alone, which a display switched away from loses, and a restore brings back only
// what the block holds.
bool s_stillKept = false;
// The status of a run that could not start: no window, or no display.
constexpr int kStartFailed = 1;
}  // namespace

static void RunShutdownSequence();

ATOM RegisterMainWindowClass(HINSTANCE instance) {
    WNDCLASSA windowClass;
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_BYTEALIGNCLIENT;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)GetStockObject(GRAY_BRUSH);
    windowClass.lpszMenuName = "BasicWinMenu";
    windowClass.lpszClassName = "BasicWClass";
    return RegisterClassA(&windowClass);
}

int CreateMainWindow(HINSTANCE instance, int showCommand) {
    int x = GetSystemMetrics(SM_CXSCREEN) / 2 - 320;
    int y = GetSystemMetrics(SM_CYSCREEN) / 2 - 240;
    g_mainWindow = CreateWindowExA(WS_EX_LEFT, "BasicWClass", "", WS_POPUP | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                   x, y, 640, 480, nullptr, nullptr, instance, nullptr);
    if (!g_mainWindow) return 0;
    ShowWindow(g_mainWindow, showCommand);
    UpdateWindow(g_mainWindow);

    ClearKeys();
    g_gameState = kLoading;

    // A program that found nowhere to keep its log has said so already: no box for it then.
    g_debugLog = LogWanted() ? OpenLogFile("debug.txt") : nullptr;
    if (!g_debugLog && LogWanted()) {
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
        // Without the frame image there is nothing to draw into. A failed surface has already
        // shut the display down with its box; memory that could not be had gets the same box, so
        // the user learns why the game ends. The close is waiting before the first idle pass, so
        // the game never starts.
        if (g_directDraw) ShutdownDisplay(kErrorCreateBitmapSurface);
        PostMessageA(g_mainWindow, WM_CLOSE, 0, 0);
    }
    s_startedUp = true;
    return 1;
}

static void IdlePass() {
    bool still = g_gameState == kTitle || g_gameState == kPaused;
    if (!still)
        s_stillKept = false;
    else if (!s_stillKept)
        s_stillKept = KeepSurfaceInPixelBlock(g_backImage);
    if (s_repaintDue) {
        s_repaintDue = false;
        if (still) {
            RestWhileDisplayLost();
            HRESULT r = PresentFrame();
            if (r == DDERR_SURFACELOST) s_repaintDue = true;
        }
    }
    if (g_gameState == kRunning) {
        if (g_firstFrame) {
            g_startTime = timeGetTime();
            g_firstFrame = 0;
        }
        g_frameCount += 1;
    }
    s_inGameTick = true;
    GameTick();
    s_inGameTick = false;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand) {
    (void)commandLine;
    if (!previousInstance) {
        if (!RegisterMainWindowClass(instance)) return kStartFailed;
    }
    if (!CreateMainWindow(instance, showCommand)) return kStartFailed;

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

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            PostQuitMessage(s_displayFailed ? kStartFailed : 0);
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (wParam == VK_ESCAPE || wParam == VK_F12) {
                if (s_startedUp && !s_shutdownStarted && !s_inGameTick) RunShutdownSequence();
            } else if (wParam == VK_F5) {
                // Only a loaded scene can pause; Loading, Failed and Closing stay as they are.
                if (g_gameState == kTitle || g_gameState == kRunning) g_gameState = kPaused;
            }
            PressKey((uint16_t)wParam);
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            ReleaseKey((uint16_t)wParam);
            return 0;
        case WM_DISPLAYCHANGE:
            // The display's mode changed (given back to the desktop, or the game's set again):
            // what the screen showed is gone.
            s_repaintDue = true;
            return DefWindowProcA(window, message, wParam, lParam);
        case WM_PAINT:
            // The frame image still holds the last frame: it is shown again rather than letting
            // the default handling leave the class's brush there.
            ValidateRect(window, nullptr);
            s_repaintDue = true;
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

static void RunShutdownSequence() {
    s_shutdownStarted = true;
    g_endTime = timeGetTime();
    ShowFrameRate();
    if (g_debugLog) {
        std::fclose(g_debugLog);
        g_debugLog = nullptr;
    }
    // A failure may already have shut the display down; then there is no flip chain to blank.
    if (g_backImage) {
        ClearImage(g_backImage);
        if (g_backBuffer) {
            PresentFrame();
            PresentFrame();
        }
        DestroyImage(g_backImage);
        g_backImage = nullptr;
    }
    g_gameState = kClosing;
}

void ShowFrameRate() {
    uint32_t seconds = (g_endTime - g_startTime) / 1000;
    uint32_t fps = seconds > 0 ? g_frameCount / seconds : 0;
    char text[80];
    wsprintfA(text, "%d Frames for %d Seconds = %d FPS.", (int)g_frameCount, (int)seconds, (int)fps);
    std::printf("%s\n", text);
    std::fflush(stdout);
    if (g_directDraw) g_directDraw->FlipToGDISurface();
    ShowCursor(TRUE);
    // The report is written once where a person reads: its box's line goes to standard error only
    // when that is not where standard output just went.
    if (!StandardErrorIsStandardOutput()) WriteBoxLine("Frame Rate", text, nullptr);
    MessageBoxA(GetFocus(), text, "Frame Rate", MB_OK);
}
