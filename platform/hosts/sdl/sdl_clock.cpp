// sdl_clock.cpp -- the SDL host's clocks: the program's millisecond clock, and the microsecond
// clock its frames are paced by, with the pacer.
//
// SEAGAME_REFRESH=N shows N frames a second (default 60, the rate of the display the program was
// made for; 0 shows frames as fast as they come).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/hosts/host.h"
#include "platform/support/program.h"
#include "platform/hosts/sdl/sdl_internal.h"

uint64_t NowMicroseconds() {
    using namespace std::chrono;
    return (uint64_t)duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void SleepUntil(uint64_t when) {
    uint64_t now = NowMicroseconds();
    if (when > now) std::this_thread::sleep_for(std::chrono::microseconds(when - now));
}

FramePacer& Pacer() {
    if (!g_sdl.pacerReady) {
        bool ok = true;
        const char* text = std::getenv("SEAGAME_REFRESH");
        g_sdl.pacer.rate = PacerRateFromText(text, &ok);
        g_sdl.rateAsked = ok && text && *text;
        if (!ok)
            std::fprintf(stderr, "%s: SEAGAME_REFRESH=%s is not a rate from 0 to 1000; using 60\n",
                         PlatformProgramName(), text);
        g_sdl.pacerReady = true;
    }
    return g_sdl.pacer;
}

uint32_t HostMilliseconds() {
    return (uint32_t)SDL_GetTicks64();
}
