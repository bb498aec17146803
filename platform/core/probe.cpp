// probe.cpp -- the names of the calls a test double can make fail, and the hook it is asked through.
#include <cstring>

#include "platform/probe/faults.h"
#include "platform/probe/probe.h"

namespace {

constexpr const char* kFaultNames[] = {
#define PLATFORM_FAULT_NAME(id, name) name,
    PLATFORM_FAULT_POINTS(PLATFORM_FAULT_NAME)
#undef PLATFORM_FAULT_NAME
};
static_assert(sizeof kFaultNames / sizeof kFaultNames[0] == (size_t)FaultPoint::kCount);

// Set once by a test double before the program starts; real hosts leave it null.
const PlatformTestHooks* s_hooks = nullptr;

}  // namespace

const char* FaultPointName(FaultPoint call) {
    int index = (int)call;
    return index >= 0 && index < (int)FaultPoint::kCount ? kFaultNames[index] : "";
}

bool FindFaultPoint(const char* name, FaultPoint* call) {
    for (int i = 0; name && i < (int)FaultPoint::kCount; i++) {
        if (std::strcmp(kFaultNames[i], name) == 0) {
            *call = (FaultPoint)i;
            return true;
        }
    }
    return false;
}

int32_t PlatformFault(FaultPoint call) {
    return s_hooks && s_hooks->fault ? s_hooks->fault(call) : 0;
}

int PlatformSurfacePitch(int width) {
    return s_hooks && s_hooks->surfacePitch ? s_hooks->surfacePitch(width) : width;
}

void PlatformSetTestHooks(const PlatformTestHooks* hooks) {
    s_hooks = hooks;
}
