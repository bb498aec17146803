// template.cpp -- the smallest whole Sea Scroll game, to copy and start from.
//
// It shows the program's shape and one of each thing a scene is made of:
//   - the program's record: its name, title, version, help and files, which its --help,
//     --version, its lines, its window and its folders all take;
//   - WinMain hands RunGame the game's hooks: RunGame makes the window, brings the display up
//     and calls load once, frame whenever no message waits, key for each key, release at the end;
//   - a picture loaded from a BMP file, with its colour table as the screen palette;
//   - a sprite drawn in code, moved by the arrow keys or put where the mouse clicks (in the
//     picture's pixels, whatever the window's size), its colour 0 transparent;
//   - a line of text in the built-in font; a sound on Space; the end on Escape.
// It reads sea.bmp and sounds.txt (with the WAV files that it names) from its data folder: the
// demo's own files, which CMakeLists.txt copies into game/ beside the program.
#include <sea-scroll/sea-scroll.h>

namespace {
const char kHelpIntro[] = "Template: a picture, a ball to move and a line of text, with a sound.\n\n";
const char kHelpKeys[] =
    "\nKeys:\n"
    "  arrow keys    move the ball\n"
    "  left click    put the ball there\n"
    "  Space         play a sound\n"
    "  Escape        end\n"
    // The keys the engine gives every game.
    "  Alt+Enter     full screen or a window\n"
    "  F6, F7, F8    the sound quieter, louder, muted\n"
    "  Print Screen  save the screen as a PNG\n"
    "  Scroll Lock   start or stop a GIF of the screen\n"
    "\nFiles:\n  reads   sea.bmp and sounds.txt, with the WAV files it names\n";
const char* const kFiles[] = {"sea.bmp", "sounds.txt", nullptr};
Image *s_picture, *s_ball;
SpriteSheet* s_font;
int s_x = 304, s_y = 224;  // the ball's top-left corner, 2 pixels a frame while a key is held

bool Load() {
    OpenSounds("sounds.txt");  // a missing list shows its box; the game goes on silent
    LoadBitmapPalette("sea.bmp");
    s_picture = CreateImage(640, 480);
    if (s_picture) LoadBitmapImage("sea.bmp", s_picture);
    // A disc in the palette's colour nearest yellow on colour 0, which drawing leaves out.
    s_ball = CreateImage(32, 32);
    int yellow = FindNearestColour(255, 220, 0);
    for (int y = 0; s_ball && y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            s_ball->rows[y][x] = (x - 16) * (x - 16) + (y - 16) * (y - 16) < 256 ? yellow : 0;
    if (s_ball) WritePixelBlockToSurface(s_ball, 32);
    s_font = BuildFontSheet(1, 2, RgbColour{255, 255, 255}, RgbColour{0, 0, 0});
    ShowCursor(TRUE);  // the display hides the pointer; this game is played with it too
    return true;
}

void Frame() {
    s_x += 2 * (IsKeyDown(VK_RIGHT) - IsKeyDown(VK_LEFT));
    s_y += 2 * (IsKeyDown(VK_DOWN) - IsKeyDown(VK_UP));
    DrawImage(g_backImage, s_picture, 0, 0, nullptr, kDrawOpaque, 0);
    DrawImage(g_backImage, s_ball, s_x, s_y, nullptr, kDrawTransparent, 0);
    const TextItem text[] = {{"Arrow keys move, Space sounds, Escape ends", 152, 16}, {nullptr, 0, 0}};
    DrawTextItems(g_backImage, s_font, text, 0);
    PresentIfReady();
}

void Key(int key, bool down, bool) {
    if (down && key == VK_ESCAPE) QuitGame();
    if (down && key == VK_SPACE) PlaySoundEffect(1);
}

// Messages before RunGame's own: a left click puts the ball's centre under the pointer.
bool Message(HWND, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message != WM_LBUTTONDOWN) return false;
    s_x = GET_X_LPARAM(lParam) - 16, s_y = GET_Y_LPARAM(lParam) - 16;
    *result = 0;
    return true;
}

void Release() {
    FreeSpriteSheet(s_font);
    DestroyImage(s_ball);
    DestroyImage(s_picture);
}
}  // namespace

// The program's name (for its lines, folders and window class), title, version, desktop id (null:
// its name), the first part of its --help, its keys and files for --help, and its data files.
const ProgramRecord g_program = {"template", "Template", "1.0", nullptr, kHelpIntro, kHelpKeys, kFiles};

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    return RunGame(instance, showCommand, GameHooks{Load, Frame, Key, Release, Message});
}
