// program_name.cpp -- the program's name and title, as its start gave them to the platform.
#include "platform/start/program.h"
#include "platform/support/program.h"

namespace {
const char* s_name = "sea-scroll";
const char* s_title = "Sea Scroll";
}  // namespace

void PlatformSetProgram(const char* name, const char* title) {
    if (name && *name) s_name = name;
    if (title && *title) s_title = title;
}

const char* PlatformProgramName() {
    return s_name;
}

const char* PlatformProgramTitle() {
    return s_title;
}
