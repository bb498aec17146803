// scene.h -- scenecheck's check of a screenshot of the running scene against the tests' model of it.
#pragma once

#include "tools/scenecheck/judge.h"

// Passes only when the screenshot (640 by 480) is exactly one frame of the scene drawn from the
// assets in the working directory; its line names the state that fits best.
Verdict JudgeScene(const Screenshot& shot);
