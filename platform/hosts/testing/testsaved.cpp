// testsaved.cpp -- saved files on the test host: the files the tests write stay on the disk.
#include "platform/hosts/host.h"

void HostSavedFileWritten(const char*, const char*) {}
