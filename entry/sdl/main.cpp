// main.cpp -- the program's entry: answers its own command line, chooses the folders it reads and
// writes in, starts SDL on a real display, runs the program's WinMain on the SDL host, stops SDL.
// Everything it says of the program (its name, title, version, help, files) is the program's
// record (common/record.h).
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/winmain.h"
#include "common/asset_watch.h"
#include "common/printable.h"
#include "common/record.h"
#include "common/saved.h"
#include "entry/sdl/command_line.h"
#include "entry/sdl/folders.h"
#include "entry/sdl/save_folder.h"
#include "entry/sdl/recording_start.h"
#include "entry/sdl/settings_file.h"
#include "platform/hosts/sdl/sdl_host.h"
#include "platform/start/program.h"
#include "platform/start/recording.h"

// Where PREFIX/share is from PREFIX/bin, the program's own folder once installed: the installed
// data is the program's folder of it, PREFIX/share/NAME.
#ifndef SEAGAME_SHARE_FROM_PROGRAM
#define SEAGAME_SHARE_FROM_PROGRAM "../share"
#endif

namespace {

// The run that cannot start still ends its recording, which then holds no frames; a replay's GIF
// begun is dropped.
int Failed(const CommandLine& line) {
    std::string error;
    if (line.gif) SdlHostEndPictures(false, &error);
    return line.record ? ReplayFinish(1, stdout) : 1;
}

// path from the folder the program started in, which it leaves for its data folder.
std::string FromStartFolder(const char* path) {
    if (path[0] == '/') return path;
    char here[4096];
    if (!getcwd(here, sizeof here)) return path;
    return std::string(here) + "/" + path;
}

// A recording is named from the folder the program started in, so it is opened or read before the
// folders are entered. -1: go on; otherwise the exit status.
int OpenRecording(const CommandLine& line) {
    std::string error;
    const char* replay = line.play ? line.play : line.timedemo;
    if (replay && ReplayReadFile(replay, &error) != 0) {
        SayReplayRefused(replay, error);
        return kReplayRefused;
    }
    if (line.record)
        if (int status = StartRecordingInto(line.record)) return status;
    // The replay's GIF is written beside its name and takes it only when every frame matched.
    if (line.gif && !SdlHostGifInto(FromStartFolder(line.gif).c_str(), &error)) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", g_program.name, PrintableName(line.gif).c_str(),
                     error.c_str());
        return 1;
    }
    return -1;
}

// Enters the data folder, where the engine opens its files by their plain names, and starts the
// recording's playback, which checks it against those files. -1: go on; otherwise the exit status.
int EnterDataFolder(const CommandLine& line, const FolderChoice& folders) {
    std::string error;
    if (!EnterFolders(folders, &error)) {
        std::fprintf(stderr, "%s: cannot read the game's files from %s\n", g_program.name,
                     PrintableName(error.c_str()).c_str());
        return Failed(line);
    }
    SetSaveFolder(ChooseSaveFolder(g_program.name).c_str());
    if (line.record)
        if (int status = KeepRecordingApart(folders, line.record)) return status;
    const char* replay = line.play ? line.play : line.timedemo;
    ReplayMode mode = line.play ? ReplayMode::kPlay : ReplayMode::kTimedemo;
    if (replay && ReplayStartPlaying(mode, g_program.version, &error) != 0) {
        SayReplayRefused(replay, error);
        if (line.gif) SdlHostEndPictures(false, &error);
        return kReplayRefused;
    }
    // The picture keys' files go into the player's pictures folder, in one named after the game.
    SdlHostPicturesInto(PicturesFolder(g_program.name), g_program.name);
    // A timedemo shows every frame as soon as it is made.
    if (line.timedemo) setenv("SEAGAME_REFRESH", "0", 1);
    return -1;
}

// The program's name to the desktop and the platform: the window's class, whatever the program's
// file is called (X11's WM_CLASS is the desktop entry's StartupWMClass), and its id (Wayland's app
// id, the entry's own name, which a compositor matches it with). This SDL reads the class from the
// environment, later ones from the hint; a class the user set stays.
void NameTheProgram() {
    PlatformSetProgram(g_program.name, g_program.title);
    setenv("SDL_VIDEO_X11_WMCLASS", g_program.name, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", ProgramAppId(), 0);
    SDL_SetHint(SDL_HINT_APP_NAME, g_program.name);
}

// SDL on a real display, WinMain on it, then SDL's end. Audio starts later, only when the program
// opens its sound device. SDL's own handlers turn SIGINT and SIGTERM into a close request, so
// Ctrl-C shuts the program down in order.
int RunOnSdl(const CommandLine& line) {
    // A closed standard output (NAME | head) must not end the program in the middle of a write.
    std::signal(SIGPIPE, SIG_IGN);
    SDL_SetMainReady();
    if (!SdlHostStartEvents()) {
        std::fprintf(stderr, "%s: cannot start SDL: %s\n", g_program.name,
                     PrintableName(SDL_GetError()).c_str());
        return Failed(line);
    }
    if (!SdlHostStartVideo()) {
        SDL_Quit();
        return Failed(line);
    }
    SdlHostUseSettings(SettingsFile(g_program.name).c_str());
    // The data folder is the current one by now.
    const char* watch = std::getenv("SEAGAME_WATCH");
    if (line.watch || (watch && std::strcmp(watch, "1") == 0)) SetAssetWatch(true);
    // The platform has no module handles: the instance is null, as on the test host.
    char commandLine[] = "";
    if (line.timedemo) HoldRunOutput();
    int result = WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
    SdlHostStopPictures();
    SDL_Quit();
    if (line.timedemo) SayHeldRunOutput();
    int status = ReplayFinish(result, stdout);
    // A capture from the keys still running is saved whole; the replay's GIF is kept only when
    // every frame matched.
    std::string error;
    if (!SdlHostEndPictures(status == 0, &error)) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", g_program.name, PrintableName(line.gif).c_str(),
                     error.c_str());
        return status ? status : 1;
    }
    if (line.gif && status != 0)
        std::fprintf(stderr, "%s: %s is not written: the replay did not match\n", g_program.name,
                     PrintableName(line.gif).c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    NameTheProgram();
    // The program's own entry reads no command line: --help and the like are answered here.
    CommandLine line;
    int answered = ReadCommandLine(argc, argv, &line, stdout, stderr);
    if (answered >= 0) return answered;
    const std::string installed = std::string(SEAGAME_SHARE_FROM_PROGRAM) + "/" + g_program.name;
    FolderChoice folders = ChooseFolders(line.data, ProgramPath(argv[0]), installed.c_str());
    if (line.help) return PrintHelp(folders, stdout, stderr);
    int status = OpenRecording(line);
    if (status < 0) status = EnterDataFolder(line, folders);
    if (status >= 0) return status;
    return RunOnSdl(line);
}
