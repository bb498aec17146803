// report_internal.h -- what the engine's own lines need to know of where they go.
#pragma once

#include "common/report.h"

// Whether standard error is the same file as standard output (one terminal, or 2>&1): a line
// written to both would then be read twice.
bool StandardErrorIsStandardOutput();
