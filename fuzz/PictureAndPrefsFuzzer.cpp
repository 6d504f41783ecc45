// libFuzzer target for the pictures records carry and the preferences file (see the header).
#include "PictureAndPrefsInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bb::fuzzing::pictureOrPrefsInput(data, size);
    return 0;
}
