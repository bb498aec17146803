// sdl_present_glprobe.h -- asking the machine's GL driver for its renderer string, in a child process of its
// own: a GL driver loads tens of megabytes and a thread a core, and may crash where memory is
// short, none of which the program should carry or suffer for a question.
#pragma once

#include "platform/hosts/sdl/sdl_present_choice.h"

// Starts the question in a child process, before this process starts SDL's video (the child
// starts its own). Does nothing when it has been started already, video is up, SEAGAME_RENDER is
// software, or the answer is known without asking: the machine has no GPU render device (unless
// SEAGAME_RENDER is gpu), or its address space is limited below what GL drivers need. Forced onto
// GL under such a limit, it first bounds the driver's threads (LP_NUM_THREADS, unless set) to what
// the limit holds, for the question and for this process alike.
void StartGlProbe();

// The answer, waited for (a few seconds at most); when no question was started, what is known
// without asking (NoDevice, Limited), else NotAsked.
GlAnswer TakeGlAnswer();
