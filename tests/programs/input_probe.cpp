// input_probe.cpp -- a program that says on standard output, one line each, what its window
// procedure hears of the mouse, typed text and the focus, for the real-window tests: "down L x y",
// "up L x y" (L, R or M), "wheel turn x y", "char code", "active 0|1". It shows a black 640 by 480
// frame each idle pass, so the window's picture is the frame a game would show, and ends on Escape.
#include <cstdio>

#include "common/record.h"
#include "platform/platform.h"

namespace {

// Prints the input its window receives while keeping a full-screen DirectDraw display flipping.
// WinMain creates the window, opens the display on it, prints "ready" and loops; messages go to
// Procedure, which prints them, and a pass without one flips the surfaces. The window must exist
// before OpenDisplay, which hands it to the device. These globals carry the window and the display
// objects between the functions.
HWND s_window = nullptr;
IDirectDraw2* s_device = nullptr;
IDirectDrawSurface* s_front = nullptr;
IDirectDrawSurface* s_back = nullptr;

// The coordinates are read as signed, so a drag past the left or top edge prints negative numbers.
void Say(const char* what, WPARAM wParam, LPARAM lParam) {
    std::printf("%s %d %d\n", what, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    (void)wParam;
    // Output to a pipe is normally held in a buffer; without the flush a waiting reader would not
    // see the line yet.
    std::fflush(stdout);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
            Say("down L", wParam, lParam);
            return 0;
        case WM_LBUTTONUP:
            Say("up L", wParam, lParam);
            return 0;
        case WM_RBUTTONDOWN:
            Say("down R", wParam, lParam);
            return 0;
        case WM_RBUTTONUP:
            Say("up R", wParam, lParam);
            return 0;
        case WM_MOUSEWHEEL:
            // The turn is signed, 120 for one notch away from the user and -120 for one back.
            std::printf("wheel %d %d %d\n", GET_WHEEL_DELTA_WPARAM(wParam), GET_X_LPARAM(lParam),
                        GET_Y_LPARAM(lParam));
            std::fflush(stdout);
            return 0;
        case WM_CHAR:
            std::printf("char %d\n", (int)wParam);
            std::fflush(stdout);
            return 0;
        case WM_ACTIVATEAPP:
            std::printf("active %d\n", wParam ? 1 : 0);
            std::fflush(stdout);
            return 0;
        case WM_KEYDOWN:
            // WM_CLOSE falls to DefWindowProcA, which destroys the window; WM_DESTROY then posts
            // the quit message that ends the loop.
            if (wParam == VK_ESCAPE) PostMessageA(window, WM_CLOSE, 0, 0);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

bool OpenDisplay() {
    IDirectDraw* first = nullptr;
    if (DirectDrawCreate(nullptr, &first, nullptr) != DD_OK) return false;
    HRESULT asked = first->QueryInterface(IID_IDirectDraw2, (LPVOID*)&s_device);
    // Released before the result is checked, so both outcomes drop it; the second interface holds
    // its own reference.
    first->Release();
    if (asked != DD_OK) return false;
    // Exclusive mode comes first, as DirectDraw requires it for changing the display mode.
    if (s_device->SetCooperativeLevel(s_window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) != DD_OK) return false;
    if (s_device->SetDisplayMode(640, 480, 8, 0, 0) != DD_OK) return false;
    DDSURFACEDESC desc = {};
    desc.dwSize = DDSURFACEDESC_SIZE;
    // Names the fields that are filled in; DirectDraw ignores those not flagged.
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    if (s_device->CreateSurface(&desc, &s_front, nullptr) != DD_OK) return false;
    // The back buffer was created along with the primary surface and is looked up by this
    // capability.
    DDSCAPS caps = {DDSCAPS_BACKBUFFER};
    return s_front->GetAttachedSurface(&caps, &s_back) == DD_OK;
}

void CloseDisplay() {
    // The surface goes before the device that made it.
    if (s_front) s_front->Release();
    if (s_device) s_device->Release();
}

const char* const kFiles[] = {nullptr};

}  // namespace

// Filled by position, so the values must keep the order of ProgramRecord's fields.
const ProgramRecord g_program = {
    "input-probe", "Input Probe", "1.0", nullptr, "Input Probe: says what its window hears.\n\n", "", kFiles,
};

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "InputProbe";
    if (!RegisterClassA(&windowClass)) return 1;
    s_window = CreateWindowExA(0, "InputProbe", "Input Probe", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                               nullptr, instance, nullptr);
    if (!s_window) return 1;
    ShowWindow(s_window, showCommand);
    ImmAssociateContextEx(s_window, nullptr, IACE_DEFAULT);
    if (!OpenDisplay()) {
        std::fprintf(stderr, "input probe: no display device\n");
        return 1;
    }
    // Printed only once the window and display are up, so a test can wait for it before sending
    // input.
    std::printf("ready\n");
    std::fflush(stdout);
    MSG msg;
    for (;;) {
        // Only looks, leaving the message for GetMessageA, which would block if called on an empty
        // queue.
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // Zero means WM_QUIT, whose wParam is the exit code returned below.
            if (!GetMessageA(&msg, nullptr, 0, 0)) break;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else {
            // DDFLIP_WAIT retries while the surface is busy instead of returning an error at once.
            s_front->Flip(nullptr, DDFLIP_WAIT);
        }
    }
    CloseDisplay();
    return (int)msg.wParam;
}
