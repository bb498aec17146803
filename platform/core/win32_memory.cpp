// win32_memory.cpp -- global memory blocks: GlobalAlloc and GlobalFree over malloc, with a record of
// the blocks handed out so that a foreign or freed pointer is refused.
#include <cstdlib>
#include <unordered_set>

#include "platform/probe/faults.h"
#include "platform/core/live.h"
#include "platform/win32.h"

namespace {

std::unordered_set<void*> s_globalBlocks;

// Larger blocks are refused rather than attempted: nothing here needs more.
constexpr size_t kGlobalLimit = (size_t)1 << 30;

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes) {
    if (PlatformFault(FaultPoint::kGlobalAlloc)) return nullptr;
    if (bytes > kGlobalLimit) return nullptr;
    size_t size = bytes ? bytes : 1;
    void* block = (flags & GMEM_ZEROINIT) ? std::calloc(1, size) : std::malloc(size);
    if (!block) return nullptr;
    s_globalBlocks.insert(block);
    g_live.globalBlocks++;
    return block;
}

// Returns null when freed, or the block itself when it is not one of ours (nothing is freed then).
HGLOBAL GlobalFree(HGLOBAL memory) {
    if (!memory) return nullptr;
    if (!s_globalBlocks.erase(memory)) return memory;
    std::free(memory);
    g_live.globalBlocks--;
    return nullptr;
}
