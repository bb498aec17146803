// title.h -- the program's title frame as the test host presents it, for tools that compare other
// hosts' pictures with it.
#pragma once

#include "app/winmain.h"
#include "platform/hosts/testing/testhost.h"

// Runs the program in the working directory (which holds its assets) until it has shown the title,
// then Escape ends it; boxes are recorded quietly. The first frame presented, or null for none.
inline const TestFrame* PresentTitle() {
    // Pass 0 loads and presents the title, pass 1 is the title's own; Escape then ends the run.
    TestForgetBoxes(false);
    TestKeyBeforePass(2, VK_ESCAPE, true);
    char commandLine[] = "";
    WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
    return TestFrames().empty() ? nullptr : &TestFrames()[0];
}
