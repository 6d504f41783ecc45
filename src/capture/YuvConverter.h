#pragma once
// RGBA pictures into the 4:2:0 planes H.264 takes (BT.601, limited range, as the stream is
// tagged): luma from every pixel, each chroma sample from the mean of its 2 x 2 pixels. The rows
// are shared out over a few threads, since converting a 1080 x 1920 picture on one thread takes
// longer than the encoder's own threads take to code it.
#include "base/Picture.h"

#include <cstdint>

namespace bb::capture {

struct YuvPlanes {
    std::uint8_t* y = nullptr;
    std::uint8_t* u = nullptr;
    std::uint8_t* v = nullptr;
    int yStride = 0, uStride = 0, vStride = 0;
};

/// Converts the top-left `width` x `height` pixels of `picture` (both even) into `planes`, on up
/// to `threads` threads (this one included).
void toYuv420(const Picture& picture, int width, int height, const YuvPlanes& planes, int threads);

} // namespace bb::capture
