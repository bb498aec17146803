// win32_desktop.cpp -- what the desktop around the program offers: the cursor and its display counter,
// the screen's size, stock icons, cursors and brushes, the clock and sleeping.
#include <chrono>
#include <thread>

#include "platform/probe/faults.h"
#include "platform/hosts/host.h"
#include "platform/core/live.h"
#include "platform/core/seam.h"
#include "platform/win32.h"

namespace {

int s_cursorCount = 0;  // ShowCursor's display counter: visible while >= 0

// Stock objects are never drawn with; each needs only a distinct, stable, non-null handle.
char s_stockIcon, s_stockCursor, s_stockObjects[20];

}  // namespace

int ShowCursor(BOOL show) {
    bool wasVisible = s_cursorCount >= 0;
    s_cursorCount += show ? 1 : -1;
    bool visible = s_cursorCount >= 0;
    if (visible != wasVisible) HostSetCursorVisible(visible);
    return s_cursorCount;
}

int PlatformCursorCount() {
    return s_cursorCount;
}

int GetSystemMetrics(int index) {
    int width = 0, height = 0;
    SeamScreenSize(&width, &height);
    if (index == SM_CXSCREEN) return width;
    if (index == SM_CYSCREEN) return height;
    return 0;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    (void)instance, (void)name;
    return reinterpret_cast<HICON>(&s_stockIcon);
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    (void)instance, (void)name;
    return reinterpret_cast<HCURSOR>(&s_stockCursor);
}

HGDIOBJ GetStockObject(int object) {
    if (object < 0 || object >= (int)sizeof s_stockObjects) return nullptr;
    return reinterpret_cast<HGDIOBJ>(&s_stockObjects[object]);
}

DWORD timeGetTime() {
    return SeamMilliseconds();
}

void Sleep(DWORD milliseconds) {
    if (PlatformFault(FaultPoint::kSleep)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
