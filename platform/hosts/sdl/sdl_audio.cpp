// sdl_audio.cpp -- the SDL host's audio output: a device whose callback pulls from the mixer.
//
// The callback runs on SDL's audio thread. However the process ends (the end of main, exit() from
// inside a library such as Xlib's handler for a lost display, a signal turned into exit), the
// device is closed before anything the callback reads is torn down: an exit handler registered
// when the device opens runs before the destructors of everything that existed by then.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/hosts/services.h"
#include "platform/support/program.h"
#include "platform/hosts/host.h"
#include "platform/hosts/sdl/sdl_internal.h"

namespace {

struct SdlAudio {
    SDL_AudioDeviceID device = 0;  // 0 while no device is open
    int rate = 0;
    bool exitHandlerSet = false;
    pid_t owner = 0;  // the process that opened the device: the program's own
};

SdlAudio s_audio;

void SDLCALL AudioCallback(void*, Uint8* stream, int len) {
    int frames = len / (int)(2 * sizeof(int16_t));
    PlatformMixAudio(reinterpret_cast<int16_t*>(stream), frames);
    // SDL hands over uninitialised memory: a tail too short for a whole frame is silenced.
    int used = frames * (int)(2 * sizeof(int16_t));
    if (used < len) std::memset(stream + used, 0, (size_t)(len - used));
}

// Closing the device waits for the audio thread to finish its current pull and stop. A process
// forked from the program (SDL shows its boxes from one) has no audio thread, and the device's
// locks were copied in whatever state they had: there the device is left alone.
void CloseAtExit() {
    if (getpid() == s_audio.owner) HostCloseAudio();
}

// The sound library under SDL's ALSA driver prints its own errors on standard error: on a machine
// without a sound card, eight lines of configuration trouble while SDL looks for a device, ahead of
// the program's one line. Its handler is silenced while SDL probes, and given back afterwards, so
// that a device that errs later in the run is still heard from. The library is the one SDL loads
// itself (the same soname); where it is not installed there is nothing to silence.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietSoundLibrary(bool quiet) {
    static void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    using SetHandler = int (*)(AlsaErrorHandler);
    auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
    if (set) set(quiet ? SilentAlsaError : nullptr);  // null: the library's own handler again
}

}  // namespace

bool HostOpenAudio(int* rate) {
    if (s_audio.device) {
        *rate = s_audio.rate;
        return true;
    }
    QuietSoundLibrary(true);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        QuietSoundLibrary(false);
        std::fprintf(stderr, "%s: no audio: %s\n", PlatformProgramName(), SDL_GetError());
        return false;
    }
    SDL_AudioSpec want = {}, have = {};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = AudioCallback;
    // Format and channels are fixed (SDL converts if it must); the rate is whatever the device likes.
    s_audio.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    QuietSoundLibrary(false);
    if (s_audio.device == 0) {
        std::fprintf(stderr, "%s: no audio device: %s\n", PlatformProgramName(), SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    s_audio.owner = getpid();
    if (!s_audio.exitHandlerSet) s_audio.exitHandlerSet = std::atexit(CloseAtExit) == 0;
    s_audio.rate = have.freq;
    *rate = have.freq;
    SDL_PauseAudioDevice(s_audio.device, 0);
    return true;
}

void HostCloseAudio() {
    if (!s_audio.device) return;
    SDL_CloseAudioDevice(s_audio.device);
    s_audio.device = 0;
    s_audio.rate = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL marks a device that failed while open (unplugged, a disk audio file on a full disk) as gone
// and only fills silence after that: it is closed, and the game goes on without sound.
void AudioDeviceRemoved(uint32_t which) {
    if (!s_audio.device || which != s_audio.device) return;
    std::fprintf(stderr, "%s: the sound output stopped working; the game goes on without sound\n",
                 PlatformProgramName());
    std::fflush(stderr);
    HostCloseAudio();
}

void HostLockAudio() {
    if (s_audio.device) SDL_LockAudioDevice(s_audio.device);
}

void HostUnlockAudio() {
    if (s_audio.device) SDL_UnlockAudioDevice(s_audio.device);
}
