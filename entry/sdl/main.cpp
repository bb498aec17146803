// main.cpp -- the program's entry: answers its own command line, chooses the folders it reads and
// writes in, starts SDL on a real display, runs the program's WinMain on the SDL host, stops SDL.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "entry/sdl/folders.h"
#include "common/printable.h"
#include "app/winmain.h"
#include "entry/sdl/command_line.h"
#include "entry/sdl/recording_start.h"
#include "platform/start/recording.h"
#include "platform/hosts/sdl/sdl_host.h"

#ifndef SEAGAME_DATA_FROM_PROGRAM
#define SEAGAME_DATA_FROM_PROGRAM "../share/sea-scroll"
#endif
// The window's class and the program's name to the desktop (X11's WM_CLASS, the desktop entry's
// StartupWMClass), and its id (Wayland's app id, the entry's own name): a program of its own
// names its own.
#ifndef SEAGAME_APP_NAME
#define SEAGAME_APP_NAME "sea-scroll"
#endif
#ifndef SEAGAME_APP_ID
#define SEAGAME_APP_ID SEAGAME_APP_NAME
#endif

int main(int argc, char** argv) {
    // The program's own entry reads no command line: --help and the like are answered here.
    CommandLine line;
    int answered = ReadCommandLine(argc, argv, &line, stdout, stderr);
    if (answered >= 0) return answered;
#ifdef SEAGAME_GAME_FILE
    // A program with files of its own (examples/) knows its data folder by one of them.
    static const char* const kOwnFiles[] = {SEAGAME_GAME_FILE};
    SetGameFiles(kOwnFiles, 1);
#endif
    FolderChoice folders = ChooseFolders(line.data, ProgramPath(argv[0]), SEAGAME_DATA_FROM_PROGRAM);
    if (line.help) return PrintHelp(folders, stdout, stderr);
    // A recording is named from the folder the program started in, so it is opened or read now.
    std::string error;
    const char* replay = line.play ? line.play : line.timedemo;
    if (replay && ReplayReadFile(replay, &error) != 0) {
        SayReplayRefused(replay, error);
        return kReplayRefused;
    }
    if (line.record)
        if (int status = StartRecordingInto(line.record)) return status;
    // A run that cannot start still ends its recording, which then holds no frames.
    auto failed = [&line]() { return line.record ? ReplayFinish(1, stdout) : 1; };
    // The engine opens its files by their plain names: from here on, in the data folder.
    if (!EnterFolders(folders, &error)) {
        std::fprintf(stderr, "sea-scroll: cannot read the game's files from %s\n",
                     PrintableName(error.c_str()).c_str());
        return failed();
    }
    if (line.record)
        if (int status = KeepRecordingApart(folders, line.record)) return status;
    ReplayMode mode = line.play ? ReplayMode::kPlay : ReplayMode::kTimedemo;
    if (replay && ReplayStartPlaying(mode, ProgramVersion(), &error) != 0) {
        SayReplayRefused(replay, error);
        return kReplayRefused;
    }
    // A timedemo shows every frame as soon as it is made.
    if (line.timedemo) setenv("SEAGAME_REFRESH", "0", 1);
    // A closed standard output (sea-scroll | head) must not end the program in the middle of a write.
    std::signal(SIGPIPE, SIG_IGN);
    SDL_SetMainReady();
    // The window's class, whatever the program's file is called: X11's WM_CLASS is the desktop
    // entry's StartupWMClass, Wayland's app id the entry's own name, which a compositor matches it
    // with. This SDL reads the class from the environment, later ones from the hint; a class the
    // user set stays.
    setenv("SDL_VIDEO_X11_WMCLASS", SEAGAME_APP_NAME, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", SEAGAME_APP_ID, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, SEAGAME_APP_NAME);
    // Audio starts later, only when the program opens its sound device. SDL's own handlers turn
    // SIGINT and SIGTERM into a close request, so Ctrl-C shuts the program down in order.
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "sea-scroll: cannot start SDL: %s\n", SDL_GetError());
        return failed();
    }
    if (!SdlHostStartVideo()) {
        SDL_Quit();
        return failed();
    }
    // The platform has no module handles: the instance is null, as on the test host.
    char commandLine[] = "";
    if (line.timedemo) HoldRunOutput();
    int result = WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
    SDL_Quit();
    if (line.timedemo) SayHeldRunOutput();
    return ReplayFinish(result, stdout);
}
