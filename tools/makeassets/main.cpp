// main.cpp -- makeassets <game dir> [<icon dir>]: writes ship.bmp, sea.bmp, the sound effects,
// sounds.txt and the window's icon.bmp into the game dir; with an icon dir, also the program's icon
// at each size of the desktop's icon theme, as <icon dir>/hicolor/NxN/apps/sea-scroll.png.
// makeassets --flotsam <dir>: writes the second game's pictures, sounds and sounds.txt into dir.
// makeassets --flotsam-icons <icon dir>: its icon at each size, as <icon dir>/hicolor/NxN/apps/flotsam.png.
#include <cstdio>
#include <filesystem>
#include <string>

#include "assets.h"
#include "flotsam.h"

namespace {

constexpr int kWindowIconSize = 64;
constexpr int kThemeSizes[] = {16, 24, 32, 48, 64, 128, 256};

bool MakeDirectory(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (std::filesystem::is_directory(dir, error)) return true;
    std::fprintf(stderr, "makeassets: cannot make the directory %s\n", dir.c_str());
    return false;
}

// The icon at every size of the theme, as <dir>/hicolor/NxN/apps/<name>.png.
template <typename Draw>
bool WriteThemeIcons(const std::string& dir, const std::string& name, Draw draw) {
    bool ok = true;
    for (int size : kThemeSizes) {
        std::string folder = dir + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        if (!MakeDirectory(folder)) return false;
        ok = WritePng(folder + "/" + name + ".png", draw(size)) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--flotsam") {
        if (!MakeDirectory(argv[2])) return 1;
        if (WriteFlotsamAssets(argv[2])) return 0;
        std::fprintf(stderr, "makeassets: could not write Flotsam's files into %s\n", argv[2]);
        return 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--flotsam-icons") {
        const Palette palette = MakePalette();
        const Picture boat = MakeFlotsamBoat(palette);
        if (MakeDirectory(argv[2]) && WriteThemeIcons(argv[2], "flotsam", [&](int size) {
                return MakeFlotsamIcon(boat, palette, size);
            }))
            return 0;
        std::fprintf(stderr, "makeassets: could not write Flotsam's icons into %s\n", argv[2]);
        return 1;
    }
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr,
                     "usage: makeassets <game dir> [<icon dir>] | makeassets --flotsam <dir> | makeassets "
                     "--flotsam-icons <icon dir>\n");
        return 2;
    }
    const std::string dir = argv[1];
    if (!MakeDirectory(dir)) return 1;
    const Palette palette = MakePalette();
    const Picture ship = MakeShip(palette);
    bool ok = WriteBmp(dir + "/ship.bmp", ship, palette);
    ok = WriteBmp(dir + "/sea.bmp", MakeSea(palette), palette) && ok;
    std::string list;
    for (const Sound& sound : MakeSounds()) {
        ok = WriteWav(dir + "/" + sound.fileName, sound) && ok;
        list += sound.fileName + "\n";
    }
    ok = WriteText(dir + "/sounds.txt", list) && ok;
    ok = WriteIconBmp(dir + "/icon.bmp", MakeIcon(ship, palette, kWindowIconSize)) && ok;
    if (argc == 3) {
        if (!MakeDirectory(argv[2])) return 1;
        ok =
            WriteThemeIcons(argv[2], "sea-scroll", [&](int size) { return MakeIcon(ship, palette, size); }) &&
            ok;
    }
    if (!ok) {
        std::fprintf(stderr, "makeassets: could not write the assets into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
