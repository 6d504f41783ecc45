#pragma once
// The checks of the record decoder's fuzz target. Besides surviving any input, whatever decodes
// must encode and decode again to the same record and the same bytes. The tests run the kept
// regression inputs through the same checks.
#include "core/records/RecordCodec.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace bb::fuzzing {

// Whatever decodes, read whole or as the app reads records, encodes and reads back the same.
inline void roundTrip(std::span<const std::uint8_t> in, bb::Reading reading) {
    auto record = bb::decodeAny(in, reading);
    if (!record) return;
    bb::RecordBytes bytes = bb::encode(*record);
    auto again = bb::decodeAny(bytes, reading);
    if (!again || !(*again == *record)) {
        std::fprintf(stderr, "invariant broken: a decoded record does not read back the same\n");
        std::abort();
    }
    if (bb::encode(*again) != bytes) {
        std::fprintf(stderr, "invariant broken: a record encodes to different bytes the second time\n");
        std::abort();
    }
}

inline void recordInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> in(data, size);
    (void)bb::decodeAvatar(in);
    (void)bb::decodeScene(in);
    (void)bb::decodeMovie(in);
    roundTrip(in, {});
    roundTrip(in, {.whole = true});
}

} // namespace bb::fuzzing
