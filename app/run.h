// run.h -- a game's whole start in one call: RunGame makes the window, brings the display up, runs
// the message loop and shuts down in order, calling the game's hooks on the way.
#pragma once

#include "platform/platform.h"

struct GameHooks {
    // Once the window, the display and g_backImage are up, before the first frame: loads the
    // game's pictures and sounds. false ends the run with status 1 (after the game's own box).
    // Optional.
    bool (*load)();
    // One idle pass, whenever no message waits: steps the game, draws into g_backImage and
    // presents it (PresentIfReady). Required.
    void (*frame)();
    // A key went down (down true, repeat: it was down already) or up, after the key table has it.
    // Never called inside another hook (a box's own loop hands keys on meanwhile): those keys
    // reach the key table alone. Optional.
    void (*key)(int virtualKey, bool down, bool repeat);
    // The window is going away: frees what load (and the frames) made, before the display goes
    // down. Called when start-up got as far as load, whatever load answered. Optional.
    void (*release)();
    // Every message before RunGame's own handling: return true, with *result set, to take it
    // (the key table then does not see a key that was taken). Optional.
    bool (*message)(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
};

// Registers the window class named after the program's record, makes the 640 by 480 window under
// its title centred on the screen, opens debug.txt as g_debugLog (a box when it cannot), brings the
// display up (InitDisplay), makes g_backImage, calls load, then runs the message loop with a frame
// whenever no message waits, the key table kept up to date; when the window is destroyed (QuitGame,
// or the host's close) calls release, frees g_backImage, shuts the display down and closes the log.
// Returns 0, or 1 when the window, the display, the frame image or load failed. Call it from
// WinMain with WinMain's instance and show command.
int RunGame(HINSTANCE instance, int showCommand, const GameHooks& hooks);
// Ends the run: the window closes once the current message or frame is over.
void QuitGame();
