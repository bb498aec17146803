// titleframe.cpp -- the demo's title frame exactly as the test host presents it, from the assets in
// the working directory, written as a binary PPM (each index through the presented palette). Other
// hosts and platforms compare their screenshots of the title with it.
//
//   titleframe title.ppm
#include <cstdio>

#include "app/winmain.h"
#include "platform/hosts/testing/testhost.h"
#include "tests/support/title.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: titleframe OUT.ppm (run in a folder of the demo's assets)\n");
        return 2;
    }
    const TestFrame* shown = PresentTitle();
    if (!shown) {
        std::fprintf(stderr, "titleframe: the program presented no frame\n");
        return 1;
    }
    const TestFrame& title = *shown;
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
