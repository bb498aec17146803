// report.cpp -- the program's lines on standard error.
#include "common/report_internal.h"

#include <cstdio>

#if defined(_WIN32)
#include "platform/platform.h"
#else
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

void WriteProgramLine(const char* text) {
    std::fprintf(stderr, "%s: %s\n", g_program.name, text);
    std::fflush(stderr);
}

bool StandardErrorIsStandardOutput() {
#if defined(_WIN32)
    // The same file (prog >out 2>&1) has one volume and file index; two console handles write to
    // the one console a program has. A pipe has no identity to compare: taken as two streams.
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE), err = GetStdHandle(STD_ERROR_HANDLE);
    if (!out || !err || out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) return false;
    if (out == err) return true;
    BY_HANDLE_FILE_INFORMATION a, b;
    if (GetFileType(out) == FILE_TYPE_DISK && GetFileType(err) == FILE_TYPE_DISK)
        return GetFileInformationByHandle(out, &a) && GetFileInformationByHandle(err, &b) &&
               a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
               a.nFileIndexLow == b.nFileIndexLow;
    DWORD mode;
    return GetConsoleMode(out, &mode) && GetConsoleMode(err, &mode);
#else
    struct stat out, err;
    return fstat(fileno(stdout), &out) == 0 && fstat(fileno(stderr), &err) == 0 && out.st_dev == err.st_dev &&
           out.st_ino == err.st_ino;
#endif
}
