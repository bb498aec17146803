// title.h -- the program's title frame as the test host presents it, for tools that compare other
// hosts' pictures with it.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "app/winmain.h"
#include "platform/hosts/testing/testhost.h"

// Runs the program in the working directory (which holds its assets) until it has shown the title,
// then Escape ends it; boxes are recorded quietly, and what the run writes (its report on standard
// output, the report's line on standard error) is not the tool's to print: the tools check the
// assets and the frame they need themselves. The first frame presented, or null for none.
inline const TestFrame* PresentTitle() {
    // Pass 0 loads and presents the title, pass 1 is the title's own; Escape then ends the run.
    TestForgetBoxes(false);
    TestKeyBeforePass(2, VK_ESCAPE, true);
    std::fflush(nullptr);
    int kept[2] = {dup(STDOUT_FILENO), dup(STDERR_FILENO)};
    int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere >= 0) dup2(nowhere, STDOUT_FILENO), dup2(nowhere, STDERR_FILENO);
    char commandLine[] = "";
    WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
    std::fflush(nullptr);
    for (int fd = 0; fd < 2; fd++) {
        if (kept[fd] < 0) continue;
        dup2(kept[fd], fd == 0 ? STDOUT_FILENO : STDERR_FILENO);
        close(kept[fd]);
    }
    if (nowhere >= 0) close(nowhere);
    return TestFrames().empty() ? nullptr : &TestFrames()[0];
}
