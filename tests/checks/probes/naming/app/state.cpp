// Breaks the naming rule for state on purpose: lines 5, 6, 11, 12, 13 and 14 are reported.
#include "app/state.h"

static const int kLimit = 3;
static bool s_started = false;
static int counter;
static void Helper();
int g_shared = 0;

namespace {
bool g_private = false;
std::vector<int*>& g_list = *new std::vector<int*>;
char g_caption[64] = "";
int counter = 0;
bool s_fine = false;
}  // namespace
