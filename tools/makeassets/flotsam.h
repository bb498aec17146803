// flotsam.h -- the pictures and sounds of the second game, Flotsam (examples/flotsam/), drawn on the
// demo's palette so that one colour table serves every picture of it.
#pragma once

#include <string>
#include <vector>

#include "assets.h"

// Where the game's pictures lie, in pixels: the horizon, and the water line a falling thing sinks at.
constexpr int kFlotsamHorizon = 360;
// The sky and the sea, 640 by 480, tiling from left to right.
Picture MakeFlotsamSky(const Palette& palette);
// The player's boat, 96 by 64, colour 0 around it.
Picture MakeFlotsamBoat(const Palette& palette);
// What falls, 32 by 128: four frames of 32 by 32, top to bottom a crate, a barrel, a chest and a
// cannonball with a lit fuse; colour 0 around each.
Picture MakeFlotsamItems(const Palette& palette);
// The effects in their numbering: catch, treasure, boom, splash, start, over.
std::vector<Sound> MakeFlotsamSounds();
// Writes sky.bmp, boat.bmp, items.bmp, the effects and sounds.txt into dir; false when a file could
// not be written.
bool WriteFlotsamAssets(const std::string& dir);
// The game's icon for the desktop, size by size pixels, drawn from the boat.
Icon MakeFlotsamIcon(const Picture& boat, const Palette& palette, int size);
