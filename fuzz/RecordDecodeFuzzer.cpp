// libFuzzer target for the record decoder. Besides surviving any input, whatever decodes must
// encode and decode again to the same record and the same bytes.
#include "core/records/RecordCodec.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> in(data, size);
    (void)bb::decodeAvatar(in);
    (void)bb::decodeScene(in);
    (void)bb::decodeMovie(in);
    auto record = bb::decodeAny(in);
    if (!record) return 0;
    bb::RecordBytes bytes = bb::encode(*record);
    auto again = bb::decodeAny(bytes);
    if (!again || !(*again == *record)) std::abort();
    if (bb::encode(*again) != bytes) std::abort();
    return 0;
}
