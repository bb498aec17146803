// record.h -- what a program says of itself, once, as data: the engine's start, its lines, its
// folders, its window and its page all read it. Each program defines g_program beside its start.
#pragma once

struct ProgramRecord {
    // The program's name as a word: every line it writes starts with "NAME: ", its log goes into
    // ~/.local/state/NAME/, its installed data is PREFIX/share/NAME, and the desktop knows its
    // window by it (X11's class). Lower case, no spaces: "sea-scroll".
    const char* name;
    // Its name for people: the window's and the page's title, and what --version says ("Sea Scroll").
    const char* title;
    // Its version, as --version says it and recordings carry it ("1.0").
    const char* version;
    // Its id for the desktop (Wayland's app id, the desktop entry's file name); null: the name.
    const char* appId;
    // --help's first part: what the program is, before its usage line; ends with a blank line.
    const char* helpIntro;
    // --help after the options: its keys and its files, each part starting with a blank line.
    const char* helpKeys;
    // Its data files, ending with null: a folder that holds any one of them is the program's own
    // (the current folder, the installed data, a folder given), the others then show their own
    // boxes if missing.
    const char* const* files;
};

// The running program's record, defined by the program itself.
extern const ProgramRecord g_program;

// Its desktop id: appId, or the name when it gives none.
const char* ProgramAppId();
