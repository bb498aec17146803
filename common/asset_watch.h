// asset_watch.h -- the pictures and sounds a running game loaded, read again when their files
// change (--watch): the loaders note each file they read, and once a frame is shown the files in
// the data folder that changed since are loaded again by the loader that read them. Off by
// default, and then it costs one test a frame.
#pragma once

#include <cstdint>

// Turns the watch on (the program's start, for --watch) or off. On, it watches the current folder,
// where the game's files are; where the machine cannot watch a folder (or a run is recorded or
// replayed), it says so in one line and stays off.
void SetAssetWatch(bool on);
bool AssetWatchOn();

// A loader's way of reading its files again: called for each changed file it noted, with the key
// it noted it under. Returns false when the file could not be read whole (the last good picture
// or sound stays; the loader has said so).
using AssetReloader = bool (*)(const char* fileName, void* key);
// A loader notes a file it read into key (the image, the sound); noted again, what the file held
// is taken anew. Nothing while the watch is off.
void WatchAsset(const char* fileName, void* key, AssetReloader reload);
// The key is gone (the image destroyed, the bank closed): its files are no longer read again.
void ForgetAsset(void* key);

// Once a frame: when the folder changed, reads again every noted file whose contents changed.
void ReloadChangedAssets();
