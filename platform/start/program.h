// program.h -- the program's start names the program to the platform, from its record, before
// anything opens: the platform's lines then start with that name, and its window has that title.
#pragma once

// The strings must outlive the run; null or empty leaves the one before.
void PlatformSetProgram(const char* name, const char* title);
