// sdl_present_letterbox.cpp -- the surface path's letterbox steps.
#include "platform/hosts/sdl/sdl_present_letterbox.h"

// Starts from a step that sends the whole window and ends in Whole, then overrides only what the
// held state allows to be skipped.
LetterboxStep PlanLetterbox(Letterbox held, bool redraw) {
    LetterboxStep step;
    if (redraw) {
        step.fillWhole = held != Letterbox::Whole;
        return step;
    }
    switch (held) {
        case Letterbox::Unknown:
            step.fillWhole = true;
            break;
        case Letterbox::Black:
            step.send = LetterboxSend::Picture;
            step.after = Letterbox::OnServer;
            break;
        case Letterbox::OnServer:
            // Whole rows carry the surface's side pixels too, so the bars must be written there
            // first.
            step.fillSides = true;
            step.send = LetterboxSend::Rows;
            step.after = Letterbox::Sides;
            break;
        case Letterbox::Sides:
            step.send = LetterboxSend::Rows;
            step.after = Letterbox::Sides;
            break;
        // The default after stays Whole, so a later redraw need not fill.
        case Letterbox::Whole:
            step.send = LetterboxSend::Rows;
            break;
    }
    return step;
}
