// program.h -- the program's name and title for the platform's own lines and windows, as the
// program's start gave them (platform/start/program.h).
#pragma once

// The name that starts every line the platform writes ("NAME: no audio"), and the title its
// window shows until the program names the window otherwise. Until the start gives them they are
// the engine's own, "sea-scroll" and "Sea Scroll".
const char* PlatformProgramName();
const char* PlatformProgramTitle();
