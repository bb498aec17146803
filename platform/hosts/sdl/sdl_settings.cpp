// sdl_settings.cpp -- what the player chose, kept between runs in a small text file of name=value
// lines: the sound's volume and mute, the window's size and whether it is full screen. The file is
// written aside and renamed over the old, so a run killed meanwhile leaves the old one whole; a
// line it does not know, or a value out of range, is passed over.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/hosts/sdl/sdl_host.h"
#include "platform/hosts/sdl/sdl_internal.h"
#include "platform/hosts/services.h"
#include "platform/support/program.h"

namespace {

constexpr long kLargestSide = 16384;
// The file is a few short lines: anything past this is no settings file of ours, and is not read.
constexpr size_t kLargestFile = 4096;
std::string s_path;  // empty: nothing is kept (the tests' host, a program that named no file)
bool s_complained = false;

bool ReadNumber(const std::string& text, long low, long high, long* out) {
    if (text.empty() || text.size() > 8 || text.find_first_not_of("-0123456789") != std::string::npos)
        return false;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno || *end || value < low || value > high) return false;
    *out = value;
    return true;
}

void ReadLine(SdlSettings& settings, const std::string& line) {
    size_t equals = line.find('=');
    if (equals == std::string::npos) return;
    std::string name = line.substr(0, equals);
    std::string value = line.substr(equals + 1);
    long number = 0;
    if (name == "volume" && ReadNumber(value, 0, 100, &number)) settings.volume = (int)number;
    if (name == "muted" && ReadNumber(value, 0, 1, &number)) settings.muted = number != 0;
    if (name == "fullscreen" && ReadNumber(value, 0, 1, &number)) {
        settings.fullscreen = number != 0;
        settings.haveWindow = true;
    }
    if (name == "width" && ReadNumber(value, 1, kLargestSide, &number)) settings.windowWidth = (int)number;
    if (name == "height" && ReadNumber(value, 1, kLargestSide, &number)) settings.windowHeight = (int)number;
}

// mkdir -p for the settings' folder, private to the user.
bool MakeFolderFor(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0) return true;
    std::string folder = path.substr(0, slash);
    struct stat st;
    if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (!MakeFolderFor(folder)) return false;
    return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteWhole(const std::string& path, const std::string& text) {
    if (!MakeFolderFor(path)) return false;
    std::string aside = path + ".new";
    int fd = open(aside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    bool written = write(fd, text.data(), text.size()) == (ssize_t)text.size() && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (written && rename(aside.c_str(), path.c_str()) == 0) return true;
    int error = errno;
    unlink(aside.c_str());
    errno = error;
    return false;
}

}  // namespace

SdlSettings& Settings() {
    static SdlSettings settings;
    return settings;
}

void SdlHostUseSettings(const char* path) {
    s_path = path ? path : "";
    LoadSettings();
}

void LoadSettings() {
    SdlSettings& settings = Settings();
    settings = SdlSettings{};
    if (!s_path.empty()) {
        if (FILE* file = std::fopen(s_path.c_str(), "rb")) {
            std::string text(kLargestFile, '\0');
            text.resize(std::fread(&text[0], 1, kLargestFile, file));
            std::fclose(file);
            // Line by line; a line cut by the end of what was read is left out.
            size_t start = 0;
            for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
                ReadLine(settings, text.substr(start, end - start));
            if (text.size() < kLargestFile) ReadLine(settings, text.substr(start));
        }
    }
    // A size without both sides is none.
    if (settings.windowWidth <= 0 || settings.windowHeight <= 0)
        settings.windowWidth = settings.windowHeight = 0;
    PlatformSetMasterVolume(settings.volume);
    PlatformSetMuted(settings.muted);
}

void SaveSettings() {
    if (s_path.empty()) return;
    SdlSettings& settings = Settings();
    char text[160];
    int length =
        std::snprintf(text, sizeof text, "volume=%d\nmuted=%d\n", settings.volume, settings.muted ? 1 : 0);
    std::string all(text, (size_t)length);
    if (settings.haveWindow) {
        length = std::snprintf(text, sizeof text, "fullscreen=%d\n", settings.fullscreen ? 1 : 0);
        all.append(text, (size_t)length);
        if (settings.windowWidth > 0 && settings.windowHeight > 0) {
            length = std::snprintf(text, sizeof text, "width=%d\nheight=%d\n", settings.windowWidth,
                                   settings.windowHeight);
            all.append(text, (size_t)length);
        }
    }
    if (WriteWhole(s_path, all) || s_complained) return;
    // Said once: the game goes on as it is, and the next change tries again.
    s_complained = true;
    std::fprintf(stderr, "%s: cannot keep the settings in %s: %s\n", PlatformProgramName(), s_path.c_str(),
                 std::strerror(errno));
}
