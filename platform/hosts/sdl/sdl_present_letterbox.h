// sdl_present_letterbox.h -- what the surface path writes of the letterbox and what it sends to the
// display, from what the surface and the display already hold: the bars are written and sent only
// when the display would otherwise show something else, and each frame goes out as whole rows of
// the window (the picture and its side bars), which an X server copies on its fast path where a
// rectangle inside a wider image takes its slow one. Pure state, tested without a window.
#pragma once

// What the letterbox holds, in the bars' colour.
enum class Letterbox {
    Unknown,   // nothing known: the next frame writes the bars and sends the whole window
    Black,     // the display painted the window black itself and nothing has been sent yet
    OnServer,  // the display shows the bars; the surface does not hold them
    Sides,     // the display shows the bars; the surface holds those beside the picture's rows
    Whole,     // the display shows the bars and the surface holds them all
};

enum class LetterboxSend {
    Picture,  // the picture's rectangle alone
    Rows,     // the picture's rows, the whole width of the window
    Window,   // the whole window
};

struct LetterboxStep {
    bool fillSides = false;  // write the bars beside the picture's rows into the surface
    bool fillWhole = false;  // write every bar into the surface
    LetterboxSend send = LetterboxSend::Window;
    Letterbox after = Letterbox::Whole;
};

// The step of a present (redraw false) or of showing the last frame again for a window uncovered
// or resized (redraw true), which sends the whole window. The first frame on a window the display
// painted black, in black bars, writes and sends the picture alone: the least before the title.
LetterboxStep PlanLetterbox(Letterbox held, bool redraw);
