// A program's start: the engine, its own host and folder are its to include; another host is not.
#include <SDL.h>
#include "app/winmain.h"
#include "entry/sdl/command_line.h"
#include "platform/hosts/sdl/sdl_host.h"
#include "platform/platform.h"
#include "platform/hosts/testing/testhost.h"
#include "platform/start/recording.h"
#include "platform/support/pacing.h"
