// report.cpp -- the program's lines on standard error.
#include "common/report_internal.h"

#include <cstdio>

#if defined(_WIN32)
#include <cstring>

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
    // 2>&1 duplicates one handle: the same object. One console serves a program's every console
    // handle. Otherwise two handles that reach one file, pipe or device carry the same file id
    // (Wine gives the Unix file's inode for a file and for a pipe alike, and volume 0); an id
    // that cannot be read, or reads as none, is taken as two streams.
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE), err = GetStdHandle(STD_ERROR_HANDLE);
    if (!out || !err || out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE) return false;
    if (out == err) return true;
    using CompareHandles = BOOL(WINAPI*)(HANDLE, HANDLE);
    HMODULE kernel = GetModuleHandleA("kernelbase.dll");
    auto compare = kernel ? reinterpret_cast<CompareHandles>(
                                reinterpret_cast<void*>(GetProcAddress(kernel, "CompareObjectHandles")))
                          : nullptr;
    if (compare && compare(out, err)) return true;
    DWORD mode;
    if (GetConsoleMode(out, &mode) && GetConsoleMode(err, &mode)) return true;
    if (GetFileType(out) != GetFileType(err)) return false;
    FILE_ID_INFO a, b;
    if (GetFileInformationByHandleEx(out, FileIdInfo, &a, sizeof a) &&
        GetFileInformationByHandleEx(err, FileIdInfo, &b, sizeof b)) {
        static const FILE_ID_128 kNone = {};
        return std::memcmp(&a.FileId, &kNone, sizeof kNone) != 0 &&
               a.VolumeSerialNumber == b.VolumeSerialNumber &&
               std::memcmp(&a.FileId, &b.FileId, sizeof a.FileId) == 0;
    }
    BY_HANDLE_FILE_INFORMATION c, d;
    return GetFileType(out) == FILE_TYPE_DISK && GetFileInformationByHandle(out, &c) &&
           GetFileInformationByHandle(err, &d) && c.dwVolumeSerialNumber == d.dwVolumeSerialNumber &&
           c.nFileIndexHigh == d.nFileIndexHigh && c.nFileIndexLow == d.nFileIndexLow;
#else
    struct stat out, err;
    return fstat(fileno(stdout), &out) == 0 && fstat(fileno(stderr), &err) == 0 && out.st_dev == err.st_dev &&
           out.st_ino == err.st_ino;
#endif
}
