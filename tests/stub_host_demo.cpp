// stub_host_demo.cpp -- the demo's whole program on the stub host (platform/hosts/stub/): its link
// needs every seam call the core makes, so a stub that falls behind the seam fails the build. Run,
// it must end as on a machine without a display: WinMain's status 1 when no window was made,
// without waiting for anything. Exits 0 when it did.
#include <cstdio>

#include "app/winmain.h"

int main() {
    char commandLine[] = "";
    int status = WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
    if (status != 1) {
        std::fprintf(stderr, "stub_host_demo: WinMain returned %d on a host without a display, not 1\n",
                     status);
        return 1;
    }
    std::puts("stub host: linked, and the demo ended at once without a window");
    return 0;
}
