// sdl_saved.cpp -- saved files on the SDL host: the save folder is on the disk already, so a
// written file needs nothing more.
#include "platform/hosts/host.h"

void HostSavedFileWritten(const char*, const char*) {}
