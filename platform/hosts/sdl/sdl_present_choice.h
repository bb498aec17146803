// sdl_present_choice.h -- which way the SDL host shows frames, from what the machine's GL driver says
// it is. Pure, so that every case can be tested against a stand-in for the driver's answer.
#pragma once

#include <cstdint>
#include <string>

enum class PresentPath {
    Gpu,      // SDL's accelerated renderer: a streaming texture, vsync where the rate allows
    Surface,  // the window's own surface: the host expands and scales into it
};

// What the GL driver said when asked for its renderer string.
struct GlAnswer {
    enum Kind {
        NotAsked,  // the video driver has no GL to ask, or nobody asked
        NoDevice,  // not asked: the machine has no GPU render device, so GL could only run on the CPU
        NoGl,      // asked, and no GL context could be made (text: why)
        Renderer,  // text: the renderer string, such as "llvmpipe (LLVM 15.0.6, 256 bits)"
        Crashed,   // the process that asked died (signal: by which), as the program itself would have
        Limited,   // not asked: the address space is limited below what GL drivers were seen to
                   // need (text: the limit and that need); they reserve it freely and crash, rather
                   // than fail, when it runs out
    };
    Kind kind = NotAsked;
    std::string text;
    int signal = 0;
    // SEAGAME_RENDER=gpu asked all the same: the limit below GL's need that the question was asked
    // under; empty when the address space is not that small.
    std::string limited;
};

struct PathChoice {
    PresentPath path = PresentPath::Surface;
    std::string why;       // for SEAGAME_VERBOSE=1, and for the line when forced is refused
    bool refused = false;  // forced (or bad) was not followed: say so on standard error
    bool risky = false;    // forced was followed where GL drivers were seen to crash: say so too
};

// Whether a GL renderer string names one of Mesa's software rasterisers (or another CPU one).
bool SoftwareRenderer(const std::string& renderer);

// The path for SEAGAME_RENDER's value forced ("gpu", "software", empty or null for the machine's
// choice) and the driver's answer. A driver that crashed when asked is never used for GL, forced or
// not; an address space limited below GL's need is used for GL only when forced and the question
// passed under it, with a line.
PathChoice ChoosePresentPath(const char* forced, const GlAnswer& answer);

// The address space, in megabytes, below which a GL driver was seen to crash, for a driver that
// starts a thread per processor (Mesa's llvmpipe: 0.3 GB and 0.15 GB a thread, 2.5 GB with 15
// threads), with room for the program's own.
uint64_t GlAddressSpaceNeedMegabytes(unsigned threads);

// The most threads, up to threads, for which a limit of limitMegabytes is not below
// GlAddressSpaceNeedMegabytes; 0 (the driver rasterises on the thread that calls it) when even that
// does not fit.
unsigned GlThreadsWithin(uint64_t limitMegabytes, unsigned threads);

// Whether the GPU path waits for the display's vertical blank: only when that keeps the rate the
// frames are paced at. rate is the pacer's (0: unpaced), displayHz the display's refresh (0 when
// unknown), asked whether SEAGAME_REFRESH set the rate.
bool WantVsync(uint32_t rate, int displayHz, bool asked);
