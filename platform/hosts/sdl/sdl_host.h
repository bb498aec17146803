// sdl_host.h -- what the SDL host shows of itself to its main() and its tests.
#pragma once

#include <SDL.h>

#include <string>

// Starts SDL with its events (SDL_Init's flags): SDL_GetError() says why not. SDL's D-Bus
// connection is made then, without starting a session bus where the session names none.
bool SdlHostStartEvents();

// Starts SDL's video on a display a person can see. False, with a line on standard error, when
// none is reachable and SDL would fall back on a driver that shows nothing (unless SDL_VIDEODRIVER
// asks for that driver by name).
bool SdlHostStartVideo();

// The window HostOpenWindow made, or null; tests read its renderer's pixels back.
SDL_Window* SdlHostWindow();

// Gives the window the program's icon, from icon.bmp in the current folder when it is there.
void SdlHostSetWindowIcon(SDL_Window* window);

// Where the player's settings (the sound's volume and mute, the window's size and full screen)
// are kept between runs: read now, written whenever the player changes one. Without a call
// nothing is kept.
void SdlHostUseSettings(const char* path);
// Where the picture keys' PNGs and GIFs go, and the game's name, which begins their names.
void SdlHostPicturesInto(const std::string& folder, const std::string& game);
// Every frame presented from now on goes into a GIF at path (written beside it); false with a
// reason when that cannot begin.
bool SdlHostGifInto(const char* path, std::string* error);
// The program has ended, SDL still runs: any GIF takes no more frames, its last held until now.
void SdlHostStopPictures();
// Ends any GIF and waits for every picture to be written: the GIF of SdlHostGifInto takes its
// name when keep is set. False with a reason when that GIF could not be written whole.
bool SdlHostEndPictures(bool keep, std::string* error);
