// report.cpp -- the program's lines on standard error.
#include "app/report.h"

#include <cstdio>

#include "app/files.h"

namespace {

constexpr const char* kProgram = "sea-scroll";

}  // namespace

void WriteBoxLine(const char* title, const char* text, const char* consequence) {
    const char* cause = LoadFailure();
    // A null consequence, as the frame-rate box passes, selects the plain text even when a cause
    // is noted.
    if (cause[0] && consequence)
        std::fprintf(stderr, "%s: %s: %s; %s\n", kProgram, title, cause, consequence);
    else
        std::fprintf(stderr, "%s: %s: %s\n", kProgram, title, text);
    std::fflush(stderr);
    // Also drops a cause that was not printed, so no later box repeats it.
    ClearLoadFailure();
}

void WriteLoadFailureLine(const char* consequence) {
    const char* cause = LoadFailure();
    if (!cause[0]) return;
    std::fprintf(stderr, "%s: %s; %s\n", kProgram, cause, consequence);
    std::fflush(stderr);
    // Must follow the print: cause points into the buffer emptied here.
    ClearLoadFailure();
}
