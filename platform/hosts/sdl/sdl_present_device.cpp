// sdl_present_device.cpp -- looking for a GPU's render device in /dev and the kernel's /sys.
#include "platform/hosts/sdl/sdl_present_device.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

// The kernel driver behind a render node, from the link /sys keeps to it; empty when unknown.
std::string NodeDriver(const std::string& root, const char* node) {
    std::string link = root + "/sys/class/drm/" + node + "/device/driver";
    char target[256];
    ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0) return "";
    target[n] = '\0';
    const char* slash = std::strrchr(target, '/');
    return slash ? slash + 1 : target;
}

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

}  // namespace

bool GpuRenderDeviceUnder(const std::string& root) {
    // NVIDIA's driver without its DRM module, and WSL's GPU, have no render node of their own.
    if (Exists(root + "/dev/nvidiactl") || Exists(root + "/dev/dxg")) return true;
    DIR* folder = opendir((root + "/dev/dri").c_str());
    if (!folder) return false;
    bool found = false;
    while (dirent* entry = readdir(folder)) {
        if (std::strncmp(entry->d_name, "renderD", 7) != 0) continue;
        // Render nodes that only share memory or show a picture render nothing themselves; a
        // driver that cannot be read may be anything, and counts as a GPU.
        std::string driver = NodeDriver(root, entry->d_name);
        if (driver == "vgem" || driver == "vkms") continue;
        found = true;
        break;
    }
    closedir(folder);
    return found;
}
