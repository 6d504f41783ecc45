#pragma once
// Which pixels of the window a frame changes, found by comparing its drawings with the last
// frame's. The software renderer keeps the window's pixels from frame to frame; a frame whose
// drawings are the same as the last one's outside a few places only needs those places drawn
// again. Plain code, no SDL.
//
// Why it is exact: a pixel is made by the drawings that cover it, in their order, from the clear
// that starts the frame. The two lists are matched as a longest common subsequence; matched
// drawings are equal (the same source pixels, the same way of drawing, the same clip) and keep
// their order, so a pixel that no unmatched drawing of either frame covers is covered by the
// same drawings in the same order in both frames and comes out the same.
#include "base/Geometry.h"

#include <cstdint>
#include <vector>

namespace bb::platform::sdl {

/// One drawing as the renderer carries it out: everything that decides its pixels.
struct DrawKey {
    enum class Kind : std::uint8_t { Clear, Fill, SurfaceFill, Copy };
    Kind kind = Kind::Copy;
    std::uint8_t flip = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool clipped = false;
    std::uint32_t mode = 0;   // the SDL blend mode
    std::uint64_t source = 0; // the source pixels (a texture and the version of its content)
    RectI src;                // Copy: the part of the source
    RectI dst;                // the whole-pixel rectangle drawn (the fill, or the copy's)
    float fx = 0, fy = 0, fw = 0, fh = 0; // a rotated copy's exact rectangle
    double angle = 0;
    RectI clip;               // while clipped

    // Derived from the above, not compared.
    std::uint64_t hash = 0;
    RectI bounds;       // every pixel it may change, inside its clip and the surface
    bool exact = true;  // drawn clipped to any rectangle, it gives the same pixels inside it

    /// Computes hash; call once every field is set.
    void seal();
    bool sameDrawing(const DrawKey& o) const;
};

/// The pixels of `surface` that differ between the frame `before` drew and the frame `after`
/// draws, as a few rectangles (possibly overlapping, each inside `surface`). Each rectangle also
/// holds the whole of every inexact drawing of `after` it touches, since those may only be drawn
/// whole. The whole surface when the frames differ in too many places to be worth comparing.
std::vector<RectI> damageBetween(const std::vector<DrawKey>& before, const std::vector<DrawKey>& after,
                                 const RectI& surface);

/// The common part of two rectangles; false when they do not meet.
bool intersectRects(const RectI& a, const RectI& b, RectI& out);

} // namespace bb::platform::sdl
