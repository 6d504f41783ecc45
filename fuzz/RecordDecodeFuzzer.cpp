// libFuzzer target for the record decoder (see the header for what it checks).
#include "RecordInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bb::fuzzing::recordInput(data, size);
    return 0;
}
