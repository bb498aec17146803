// playback.h -- a recording played back in this process, for the replay tests: read from path,
// started in mode, the program run by run, and the player's lines gathered.
#pragma once

#include <functional>
#include <string>

#include "platform/start/recording.h"

// The status ReplayFinish gave (or the refusal's), and its lines (or the refusal's reason) in *line.
int PlayRecording(const std::string& path, ReplayMode mode, const char* version,
                  const std::function<int()>& run, std::string* line);
