// sdl_present_glprobe.cpp -- the GL driver's renderer string, asked for by a child process that starts SDL's
// video on its own, makes a hidden GL window with SDL's renderer on it, reads the string and ends.
#include "platform/hosts/sdl/sdl_present_glprobe.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/hosts/sdl/sdl_internal.h"
#include "platform/hosts/sdl/sdl_present_device.h"
#include "platform/support/program.h"

namespace {

// The child, once started; -1 before and after.
pid_t s_probeChild = -1;
int s_probeAnswer = -1;  // the read end of the pipe the child writes its answer to

constexpr int kAnswerMilliseconds = 4000;
constexpr unsigned kChildSeconds = 6;  // the child ends itself by then, whatever became of us
constexpr unsigned kGlRenderer = 0x1F01;

// "R" and the renderer string, or "N" and why there is none. The question is asked the way the
// GPU path would use the driver: a renderer on a GL window, a streaming texture drawn and shown.
// Where the driver would crash the program (short of memory, say), it crashes here instead.
std::string Ask() {
    std::string reasons;
    if (!InitVideoDriver(&reasons)) return "N" + reasons;
    // Never shown; named as the program's own window, so that nobody takes it for a box.
    SDL_Window* window =
        SDL_CreateWindow(PlatformProgramTitle(), 0, 0, 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, 640, 480)
                                    : nullptr;
    if (!texture) return std::string("N") + SDL_GetError();
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString && SDL_GL_GetCurrentContext() ? getString(kGlRenderer) : nullptr;
    if (!name) return "Nthe accelerated renderer is not GL: its driver gave no renderer string";
    return std::string("R") + reinterpret_cast<const char*>(name);
}

// A display that goes away, or refuses a request, ends the child at once: Xlib's own handlers
// would run the program's exit handlers in this copy of it.
int Gone(void*) {
    _exit(1);
}
int Refused(void*, void*) {
    _exit(1);
}

void QuietXlib() {
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY);
    if (!xlib) return;
    using IoHandler = int (*)(void*);
    using ErrorHandler = int (*)(void*, void*);
    if (auto set = reinterpret_cast<IoHandler (*)(IoHandler)>(dlsym(xlib, "XSetIOErrorHandler"))) set(Gone);
    if (auto set = reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(dlsym(xlib, "XSetErrorHandler")))
        set(Refused);
}

[[noreturn]] void Child(int out) {
    // Whatever the driver prints is not the program's to say; the child goes with the terminal's
    // Ctrl-C, and never outlives its use.
    int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    alarm(kChildSeconds);
    QuietXlib();
    std::string answer = Ask();
    for (size_t done = 0; done < answer.size();) {
        ssize_t n = write(out, answer.data() + done, answer.size() - done);
        if (n <= 0) break;
        done += (size_t)n;
    }
    // No exit handlers: they belong to the program, not to this copy of it.
    _exit(0);
}

// A limit on the address space (ulimit -v), in megabytes; 0 when there is none.
uint64_t AddressSpaceLimitMegabytes() {
    rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
    return limit.rlim_cur / (1024 * 1024) + (limit.rlim_cur < 1024 * 1024 ? 1 : 0);
}

// The threads a GL driver on the processor starts: one a processor, unless LP_NUM_THREADS says.
unsigned GlThreads() {
    const char* asked = std::getenv("LP_NUM_THREADS");
    char* end = nullptr;
    unsigned long threads = asked && *asked ? std::strtoul(asked, &end, 10) : 0;
    if (end && *end == '\0' && threads <= 1024) return (unsigned)threads;
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? (unsigned)online : 1;
}

// The limit on the address space when it is below what GL drivers were seen to need, said whole;
// empty when there is none or it is larger.
std::string TooSmallLimit() {
    uint64_t limit = AddressSpaceLimitMegabytes();
    unsigned threads = GlThreads();
    uint64_t need = GlAddressSpaceNeedMegabytes(threads);
    if (!limit || limit >= need) return "";
    return std::to_string(limit) + " MB (ulimit -v), below the " + std::to_string(need) +
           " MB GL drivers were seen to need with " + std::to_string(threads) + " threads";
}

bool GpuForced() {
    const char* forced = std::getenv("SEAGAME_RENDER");
    return forced && std::strcmp(forced, "gpu") == 0;
}

// What is known without asking: unless SEAGAME_RENDER=gpu asks for GL whatever it runs on, an
// address space too small for GL, or a machine with no GPU to run GL on. NotAsked when the driver
// must be asked. Forced under too small a limit, the driver is asked all the same: a driver that
// crashes there crashes the question, not the program.
GlAnswer Unasked() {
    GlAnswer answer;
    if (GpuForced()) return answer;
    std::string limited = TooSmallLimit();
    if (!limited.empty()) {
        answer.kind = GlAnswer::Limited;
        answer.text = limited;
    } else if (!GpuRenderDeviceUnder("")) {
        answer.kind = GlAnswer::NoDevice;
    }
    return answer;
}

// Reads what the child wrote until it closes the pipe or the time is up; false on time up.
bool ReadAnswer(std::string* text) {
    uint64_t end = NowMicroseconds() + kAnswerMilliseconds * 1000ull;
    char buffer[256];
    for (;;) {
        uint64_t now = NowMicroseconds();
        if (now >= end) return false;
        pollfd wait = {s_probeAnswer, POLLIN, 0};
        int ready = poll(&wait, 1, (int)((end - now + 999) / 1000));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        ssize_t n = read(s_probeAnswer, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return true;
        if (text->size() < 4096) text->append(buffer, (size_t)n);
    }
}

// Forced onto GL in an address space too small for a thread a processor, the driver starts no more
// threads than the limit holds. Each of its threads takes a stack and, at its first allocation, a
// malloc arena of its own (64 MB reserved on glibc), so the space used grows with the threads that
// happen to have allocated when the driver compiles its shaders, and a compiler out of address space
// crashes rather than fails: the bound makes what the question needs what the program will need.
// Set before any thread is started and before the question forks, so the question and this process
// run the driver alike; a thread count the user set is theirs to keep.
void BoundGlThreads() {
    const char* asked = std::getenv("LP_NUM_THREADS");
    if ((asked && *asked) || TooSmallLimit().empty()) return;
    unsigned threads = GlThreadsWithin(AddressSpaceLimitMegabytes(), GlThreads());
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
}

}  // namespace

void StartGlProbe() {
    if (s_probeChild >= 0 || SDL_WasInit(SDL_INIT_VIDEO)) return;
    // Forced onto the surface, the program has no question to ask.
    const char* forced = std::getenv("SEAGAME_RENDER");
    if (forced && std::strcmp(forced, "software") == 0) return;
    if (Unasked().kind != GlAnswer::NotAsked) return;
    if (GpuForced()) BoundGlThreads();
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        Child(ends[1]);
    }
    close(ends[1]);
    if (child < 0) {
        close(ends[0]);
        return;
    }
    s_probeChild = child;
    s_probeAnswer = ends[0];
}

GlAnswer TakeGlAnswer() {
    if (s_probeChild < 0) return Unasked();
    GlAnswer answer;
    answer.limited = TooSmallLimit();
    std::string text;
    bool ended = ReadAnswer(&text);
    if (!ended) kill(s_probeChild, SIGKILL);
    int status = 0;
    while (waitpid(s_probeChild, &status, 0) < 0 && errno == EINTR) {
    }
    close(s_probeAnswer);
    s_probeChild = s_probeAnswer = -1;
    if (!ended) {
        answer.kind = GlAnswer::NoGl;
        answer.text =
            "the GL driver gave no answer within " + std::to_string(kAnswerMilliseconds / 1000) + " s";
    } else if (!text.empty() && text[0] == 'R') {
        answer.kind = GlAnswer::Renderer;
        answer.text = text.substr(1);
    } else if (WIFSIGNALED(status)) {
        answer.kind = GlAnswer::Crashed;
        answer.signal = WTERMSIG(status);
    } else {
        answer.kind = GlAnswer::NoGl;
        answer.text = text.empty() ? "the GL driver gave no answer" : text.substr(1);
    }
    return answer;
}
