// display_setup.cpp -- a test window and the display device on it, for tests that draw.
#include "tests/support/display_setup.h"

#include "app/winmain.h"
#include "display/device.h"
#include "platform/platform.h"

namespace {

constexpr const char* kClassName = "DisplayTestClass";

LRESULT TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int OpenTestDisplay() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = TestWindowProc;
        windowClass.lpszClassName = kClassName;
        if (RegisterClassA(&windowClass) == 0) return 0;
        registered = true;
    }
    g_mainWindow =
        CreateWindowExA(0, kClassName, "test", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    if (!g_mainWindow) return 0;
    return InitDisplay();
}

void CloseTestDisplay() {
    ShutdownDisplay(kShutdownQuietly);
    if (g_mainWindow) DestroyWindow(g_mainWindow);
    g_mainWindow = nullptr;
}
