// main.cpp -- makeassets <output dir>: writes ship.bmp, sea.bmp, the sound effects and sounds.txt.
#include <cstdio>
#include <filesystem>
#include <string>

#include "assets.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeassets <output dir>\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (!std::filesystem::is_directory(dir, error)) {
        std::fprintf(stderr, "makeassets: cannot make the directory %s\n", dir.c_str());
        return 1;
    }
    const Palette palette = MakePalette();
    bool ok = WriteBmp(dir + "/ship.bmp", MakeShip(palette), palette);
    ok = WriteBmp(dir + "/sea.bmp", MakeSea(palette), palette) && ok;
    std::string list;
    for (const Sound& sound : MakeSounds()) {
        ok = WriteWav(dir + "/" + sound.fileName, sound) && ok;
        list += sound.fileName + "\n";
    }
    ok = WriteText(dir + "/sounds.txt", list) && ok;
    if (!ok) {
        std::fprintf(stderr, "makeassets: could not write the assets into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
