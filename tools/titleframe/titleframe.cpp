// titleframe.cpp -- the demo's title frame exactly as the test host presents it, from the assets in
// the working directory, written as a binary PPM (each index through the presented palette). Other
// hosts and platforms compare their screenshots of the title with it.
//
//   titleframe title.ppm
#include <cstdio>

#include "app/winmain.h"
#include "platform/testing/testhost.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: titleframe OUT.ppm (run in a folder of the demo's assets)\n");
        return 2;
    }
    // Pass 0 loads and presents the title, pass 1 is the title's own; Escape then ends the run.
    TestForgetBoxes(false);
    TestKeyBeforePass(2, VK_ESCAPE, true);
    char commandLine[] = "";
    WinMain(nullptr, nullptr, commandLine, SW_SHOWNORMAL);
    if (TestFrames().empty()) {
        std::fprintf(stderr, "titleframe: the program presented no frame\n");
        return 1;
    }
    const TestFrame& title = TestFrames()[0];
    FILE* out = std::fopen(argv[1], "wb");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", title.width, title.height);
    for (uint8_t index : title.pixels) {
        const PALETTEENTRY& entry = title.palette[index];
        const unsigned char rgb[3] = {entry.peRed, entry.peGreen, entry.peBlue};
        std::fwrite(rgb, 1, 3, out);
    }
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    for (const TestBox& box : TestBoxes())
        if (std::string(box.title) != "Frame Rate")
            std::fprintf(stderr, "titleframe: the run showed \"%s\" titled \"%s\"\n", box.text.c_str(),
                         box.title.c_str());
    return 0;
}
