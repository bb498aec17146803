// sdl_present_glprobe.h -- asking the machine's GL driver for its renderer string, in a child process of its
// own: a GL driver loads tens of megabytes and a thread a core, and may crash where memory is
// short, none of which the program should carry or suffer for a question.
#pragma once

#include "platform/hosts/sdl/sdl_present_choice.h"

// Starts the question in a child process, before this process starts SDL's video (the child
// starts its own). Does nothing when it has been started already, video is up, or SEAGAME_RENDER
// is software.
void StartGlProbe();

// The answer, waited for (a few seconds at most); NotAsked when no question was started, and
// Limited, without asking, under a limit on the address space.
GlAnswer TakeGlAnswer();
