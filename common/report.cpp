// report.cpp -- the program's lines on standard error.
#include "common/report_internal.h"

#include <cstdio>

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

#include "common/files.h"
#include "common/record.h"

void WriteBoxLine(const char* title, const char* text, const char* consequence) {
    const char* cause = LoadFailure();
    if (cause[0] && consequence)
        std::fprintf(stderr, "%s: %s: %s; %s\n", g_program.name, title, cause, consequence);
    else
        std::fprintf(stderr, "%s: %s: %s\n", g_program.name, title, text);
    std::fflush(stderr);
    ClearLoadFailure();
}

void WriteLoadFailureLine(const char* consequence) {
    const char* cause = LoadFailure();
    if (!cause[0]) return;
    std::fprintf(stderr, "%s: %s; %s\n", g_program.name, cause, consequence);
    std::fflush(stderr);
    ClearLoadFailure();
}

bool StandardErrorIsStandardOutput() {
#if defined(_WIN32)
    return false;  // no file identities to compare there
#else
    struct stat out, err;
    return fstat(fileno(stdout), &out) == 0 && fstat(fileno(stderr), &err) == 0 && out.st_dev == err.st_dev &&
           out.st_ino == err.st_ino;
#endif
}
