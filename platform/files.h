// files.h -- the files the program reads, as the platform is told of them: each input file is
// named to the platform while it is open, so that a recorded run notes it (its name, size and
// checksum) and a replay holds it to the recording. Not a Win32 call: the engine makes it where it
// opens its input files on a POSIX system.
#pragma once

// name was opened for reading as fd, a regular file; the call is made while it is open. fd is -1
// when there was no file of that name.
void PlatformInputFileOpened(const char* name, int fd);
