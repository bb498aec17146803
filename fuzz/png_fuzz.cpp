// png_fuzz.cpp -- any bytes as a PNG file: decoded by both readers, which must agree on every file
// they both take, and loaded as a picture on the test host, mapped to the screen palette.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "display/bitmap.h"
#include "display/image.h"
#include "display/picture.h"
#include "display/png/png_reader.h"
#include "tests/support/display_setup.h"
#include "tests/support/files.h"

namespace {

std::string s_file;

bool SetUp() {
    s_file = ScratchDir("png_fuzz") + "/fuzz.png";
    if (!OpenTestDisplay()) abort();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = SetUp();
    (void)ready;
    DecodedPicture ours, reference;
    std::string why;
    bool oursRead = DecodePngOwn(data, size, &ours, &why);
    bool libpngRead = DecodePngLibpng(data, size, &reference, &why);
    // The same file must give the same picture on every host.
    if (oursRead && libpngRead &&
        (ours.width != reference.width || ours.height != reference.height || ours.rgba != reference.rgba))
        abort();

    WriteFileOrAbort(s_file, data, size);
    DestroyImage(LoadPicture(s_file.c_str()));
    return 0;
}
