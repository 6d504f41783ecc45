#pragma once
// The pixel work behind baked texture copies: a part of a picture resampled to the size it is
// drawn at, coloured and mirrored, so that the software renderer can copy it as it is instead of
// scaling, tinting and flipping it again every frame. Plain pixel code, no SDL.
#include "base/Geometry.h"
#include "base/Picture.h"
#include "platform/sdl/PixelPool.h"

#include <cstdint>
#include <vector>

namespace bb::platform::sdl {

struct BakeRequest {
    RectI src;           // the part of the source, in source pixels (inside the source)
    int width = 0;       // the size it is drawn at
    int height = 0;
    std::uint8_t r = 255; // colour multiplied in (straight colour, alpha untouched)
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    bool flipX = false;
    bool flipY = false;
};

/// Bakes a copy of `pixels` (straight-alpha RGBA bytes, rows `pitch` bytes apart). Shrinking
/// averages every source pixel under an output pixel and enlarging interpolates, both on
/// premultiplied colour so transparent edges do not darken; samples never reach outside `src`,
/// so the pieces of a nine-slice baked one by one still meet without a visible line.
Picture bakePicture(const std::uint8_t* pixels, int pitch, const BakeRequest& request);

/// The working rows of a bake, kept by its caller from one bake to the next: a renderer bakes
/// dozens of copies as a screen opens, and buffers made and dropped for each of them, of ever
/// other sizes, leave the heap in pieces it cannot give back over a long session.
struct BakeScratch {
    PoolVector<float> row;    // one source row, premultiplied
    PoolVector<float> across; // every source row resampled to the output width
    PoolVector<float> acc;    // one output row being summed
    std::vector<int> tapStart, tapIndex;
    std::vector<float> tapWeight;
    /// Lets go of buffers grown past `keepBytes` in all, after a bake far larger than usual.
    void trim(std::size_t keepBytes);
};

/// The same bake into `out` (request.width x request.height RGBA bytes, rows `outPitch` bytes
/// apart), every pixel written, with the working rows in `scratch`; false for an empty request.
bool bakeInto(const std::uint8_t* pixels, int pitch, const BakeRequest& request, BakeScratch& scratch,
              std::uint8_t* out, int outPitch);

} // namespace bb::platform::sdl
