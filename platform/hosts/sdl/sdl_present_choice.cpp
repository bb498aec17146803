// sdl_present_choice.cpp -- the choice of present path, and of vsync on the GPU path.
#include "platform/hosts/sdl/sdl_present_choice.h"

#include <algorithm>
#include <cctype>
#include <cstring>

bool SoftwareRenderer(const std::string& renderer) {
    std::string lower = renderer;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // Mesa's llvmpipe, softpipe and swrast, the names Mesa's classic and Gallium software drivers
    // give, and the software adapter Windows' GL-on-D3D12 layer offers (under WSL).
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "basic render driver"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

namespace {

PathChoice Chosen(PresentPath path, std::string why, bool refused = false) {
    PathChoice choice;
    choice.path = path;
    choice.why = std::move(why);
    choice.refused = refused;
    return choice;
}

PathChoice MachineChoice(const GlAnswer& answer) {
    switch (answer.kind) {
        case GlAnswer::Renderer:
            if (SoftwareRenderer(answer.text))
                return Chosen(PresentPath::Surface, "the GL renderer is \"" + answer.text + "\", on the CPU");
            return Chosen(PresentPath::Gpu, "the GL renderer is \"" + answer.text + "\", a GPU");
        case GlAnswer::NoGl:
            return Chosen(PresentPath::Surface, "no GL: " + answer.text);
        case GlAnswer::NotAsked:
            return Chosen(PresentPath::Surface, "the video driver has no GL to ask");
        case GlAnswer::NoDevice:
            return Chosen(PresentPath::Surface, "no GPU render device, so GL would run on the CPU");
        case GlAnswer::Limited:
            return Chosen(PresentPath::Surface, "the address space is limited to " + answer.text);
        case GlAnswer::Crashed:
            break;
    }
    return Chosen(PresentPath::Surface, "asking the GL driver for its renderer crashed (signal " +
                                            std::to_string(answer.signal) + ")");
}

}  // namespace

PathChoice ChoosePresentPath(const char* forced, const GlAnswer& answer) {
    std::string value = forced ? forced : "";
    if (value == "software") return Chosen(PresentPath::Surface, "SEAGAME_RENDER=software");
    if (value == "gpu") {
        if (answer.kind != GlAnswer::Crashed && !answer.limited.empty()) {
            PathChoice choice =
                Chosen(PresentPath::Gpu, "SEAGAME_RENDER=gpu, although the address space is limited to " +
                                             answer.limited + ": GL may crash");
            choice.risky = true;
            return choice;
        }
        if (answer.kind != GlAnswer::Crashed && answer.kind != GlAnswer::Limited)
            return Chosen(PresentPath::Gpu, "SEAGAME_RENDER=gpu");
        PathChoice choice = MachineChoice(answer);
        choice.why = "SEAGAME_RENDER=gpu refused: " + choice.why;
        choice.refused = true;
        return choice;
    }
    PathChoice choice = MachineChoice(answer);
    if (!value.empty()) {
        choice.why = "SEAGAME_RENDER=" + value + " is neither gpu nor software; " + choice.why;
        choice.refused = true;
    }
    return choice;
}

uint64_t GlAddressSpaceNeedMegabytes(unsigned threads) {
    // Measured failing below 0.28 GB with no thread, 0.92 GB with 4, 1.44 GB with 8 and 2.5 GB with 15;
    // the rest is the margin for the program's own threads and frames.
    return 512 + 192 * (uint64_t)threads;
}

unsigned GlThreadsWithin(uint64_t limitMegabytes, unsigned threads) {
    uint64_t need = GlAddressSpaceNeedMegabytes(0);
    if (limitMegabytes <= need) return 0;
    uint64_t fit = (limitMegabytes - need) / (GlAddressSpaceNeedMegabytes(1) - need);
    return fit < threads ? (unsigned)fit : threads;
}

bool WantVsync(uint32_t rate, int displayHz, bool asked) {
    if (rate == 0) return false;
    // A display that does not say is taken for the 60 Hz the program was made for.
    uint32_t hz = displayHz > 0 ? (uint32_t)displayHz : 60;
    if (hz == rate) return true;
    // The default rate keeps vsync on a faster display: the deadline still paces, and no frame tears.
    return !asked && hz > rate;
}
