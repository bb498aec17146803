// winmain.cpp -- Flotsam's record and its start: RunGame with the game's frame and keys, and the
// end that Escape starts.
#include <cstdio>

#include <sea-scroll/sea-scroll.h>

#include "game.h"

#ifndef FLOTSAM_VERSION
// A definition given by the build wins over this one; it has to be a quoted string, since it goes
// into g_program as text.
#define FLOTSAM_VERSION "1.0"
#endif

namespace {

const char kHelpIntro[] =
    "Flotsam: catch the cargo a wreck spills, keep your boat from under the cannonballs.\n"
    "\n";

// The points and the three cannonballs are typed in by hand, so a change to the round's scores or
// to kStartLives needs the same change here.
const char kHelpKeys[] =
    "\n"
    "Keys:\n"
    "  F1             start, on the title and after a round has ended\n"
    "  Left, Right    move the boat: crates 10, barrels 25, chests 100; three cannonballs sink it\n"
    "  F5, F4         pause, resume\n"
    "  Escape or F12  leave; the best score (kept between runs) goes to standard output\n"
    "  Alt+Enter      switch between full screen and a window\n"
    "  F6, F7, F8     the sound quieter, louder, muted or heard again (kept for the next run)\n"
    "  Print Screen   save the screen as a PNG (also Ctrl+Shift+P)\n"
    "  Scroll Lock    start or stop a GIF of the screen, at most a minute (also Ctrl+Shift+G)\n"
    "\n"
    "A game controller, plugged in before or while the game runs:\n"
    "  D-pad or left stick  move the boat (the arrow keys)\n"
    "  A                    start (F1)\n"
    "  Start                start, pause while playing, resume while paused\n"
    "  Back (Select)        leave (Escape); answers a box, as Return does\n"
    "\n"
    "Files:\n"
    "  reads   sky.bmp (the sky and the sea, and the screen palette), boat.bmp, items.bmp,\n"
    "          sounds.txt (one WAV file name per line) and the WAV files it names, from the\n"
    "          first of: the folder given by --data DIR or SEAGAME_DATA; the current folder,\n"
    "          when it holds sky.bmp, boat.bmp or items.bmp; the installed data\n"
    "          (../share/flotsam from the program's folder); the program's own folder\n"
    "  writes  debug.txt (display problems met while drawing; emptied at every start), beside\n"
    "          the data when that is the current folder and can be written, otherwise in\n"
    "          $XDG_STATE_HOME/flotsam/ (by default ~/.local/state/flotsam/)\n"
    "  saves   the screen's PNGs and GIFs in $XDG_PICTURES_DIR/flotsam/ (by default\n"
    "          ~/Pictures/flotsam/)\n";

// Flotsam's own pictures: sounds.txt and splash.wav are names the demo's folder has too.
const char* const kFiles[] = {"sky.bmp", "boat.bmp", "items.bmp", nullptr};

// Set by EndGame and never cleared, so a second Escape or F12 before the program closes neither
// counts the round nor prints the score again.
bool s_endStarted = false;

// Blanks the screen, says the best score on standard output and lets the next pass close.
void EndGame() {
    s_endStarted = true;
    // Comes before BestScore is read, so that the round being left can count in the line printed.
    CountRoundInBest();
    std::printf("flotsam: best score %d\n", BestScore());
    // Output to a pipe or a file is held in a buffer; flushing sends the line out now instead of
    // at exit.
    std::fflush(stdout);
    if (g_debugLog) {
        std::fclose(g_debugLog);
        g_debugLog = nullptr;
    }
    // The order matters: the image is blanked, presented while it still exists, and only then
    // destroyed. Without a back buffer nothing is presented, but the image is still freed.
    if (g_backImage) {
        ClearImage(g_backImage);
        if (g_backBuffer) {
            PresentFrame();
            PresentFrame();
        }
        DestroyImage(g_backImage);
        g_backImage = nullptr;
    }
    CloseGame();
}

// Acts on presses and ignores releases. F1 and the arrow keys have no case here.
void Key(int key, bool down, bool) {
    if (!down) return;
    if ((key == VK_ESCAPE || key == VK_F12) && !s_endStarted) EndGame();
    if (key == VK_F5) PauseRound();
}

// Another window took the keyboard: a round must not go on unseen.
bool Message(HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (message != WM_ACTIVATEAPP) return false;
    // For WM_ACTIVATEAPP a zero wParam means the program is losing activation. Coming back does
    // not resume the round; the player does that.
    if (!wParam) PauseRound(true);
    *result = 0;
    return true;
}

}  // namespace

const ProgramRecord g_program = {
    "flotsam", "Flotsam", FLOTSAM_VERSION, "org.seascroll.flotsam", kHelpIntro, kHelpKeys, kFiles,
};

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    // The null hooks are load and release: nothing is loaded or freed through them, and EndGame
    // destroys the back image itself.
    return RunGame(instance, showCommand, GameHooks{nullptr, FlotsamTick, Key, nullptr, Message});
}
