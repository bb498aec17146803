// platform_setup.cpp -- the window, device and loop helpers of platform_setup.h.
#include "tests/support/platform_setup.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Sets up windows, DirectDraw devices and their parameter records, and pumps messages. A window
// comes first, because MakeExclusiveDevice needs one to take the screen over before it changes the
// mode. The description helpers return records by value, ready to pass to surface creation or a
// blit. RunMessageLoop then alternates between queued messages and the caller's idle pass until
// one of them ends it.
HWND MakeTestWindow(WNDPROC procedure) {
    // Class names must differ, so each procedure gets its own class, registered once.
    static std::vector<std::pair<WNDPROC, std::string>> classes;
    const std::string* name = nullptr;
    for (const auto& c : classes)
        if (c.first == procedure) name = &c.second;
    if (!name) {
        std::string newName = "TestWindow" + std::to_string(classes.size());
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = procedure;
        windowClass.lpszClassName = newName.c_str();
        // A refused class is not recorded, so a later call with the same procedure tries to
        // register it again.
        if (RegisterClassA(&windowClass) == 0) return nullptr;
        classes.emplace_back(procedure, newName);
        // Points into the vector, whose growth may move its elements; the name is therefore used
        // at once and never kept between calls.
        name = &classes.back().second;
    }
    return CreateWindowExA(0, name->c_str(), "test", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr,
                           nullptr);
}

IDirectDraw2* MakeTestDevice() {
    IDirectDraw* first = nullptr;
    if (DirectDrawCreate(nullptr, &first, nullptr) != DD_OK) return nullptr;
    IDirectDraw2* device = nullptr;
    first->QueryInterface(IID_IDirectDraw2, reinterpret_cast<void**>(&device));
    // The queried interface holds its own reference, so the first one can go. If the query failed,
    // device is still null and is returned as such.
    first->Release();
    return device;
}

IDirectDraw2* MakeExclusiveDevice(HWND window) {
    IDirectDraw2* device = MakeTestDevice();
    // The cooperative level must be set first, as changing the display mode depends on exclusive
    // access. If either call fails, the device is released here and the caller owns nothing.
    if (device && (device->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) != DD_OK ||
                   device->SetDisplayMode(640, 480, 8, 0, 0) != DD_OK)) {
        device->Release();
        return nullptr;
    }
    return device;
}

DDSURFACEDESC PrimaryDesc() {
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = DDSURFACEDESC_SIZE;
    // dwFlags names the fields that are filled in; a field set without its flag would be ignored.
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    return desc;
}

DDSURFACEDESC OffscreenDesc(DWORD width, DWORD height) {
    DDSURFACEDESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = DDSURFACEDESC_SIZE;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    desc.dwWidth = width;
    desc.dwHeight = height;
    return desc;
}

DDBLTFX FillFx(DWORD colour) {
    DDBLTFX fx;
    std::memset(&fx, 0, sizeof fx);
    fx.dwSize = DDBLTFX_SIZE;
    fx.dwFillColor = colour;
    return fx;
}

int RunMessageLoop(const std::function<bool()>& idle, const std::function<void(const MSG&)>& onMessage) {
    MSG msg;
    for (;;) {
        // Only looks, leaving the message for GetMessageA. Idle therefore runs only when the queue
        // is empty.
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            // GetMessageA returns 0 for WM_QUIT, so that message reaches neither onMessage nor the
            // dispatcher.
            if (!GetMessageA(&msg, nullptr, 0, 0)) return (int)msg.wParam;
            if (onMessage) onMessage(msg);
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else if (!idle()) {
            return -1;
        }
    }
}
