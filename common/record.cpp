// record.cpp -- what the engine derives from the program's record (common/record.h).
#include "common/record.h"

const char* ProgramAppId() {
    return g_program.appId && *g_program.appId ? g_program.appId : g_program.name;
}
