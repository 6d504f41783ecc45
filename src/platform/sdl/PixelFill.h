#pragma once
// Translucent rectangles filled straight into an ARGB8888 surface. SDL's software renderer
// blends a filled rectangle pixel by pixel through generic macros, which makes a full-screen
// dimming panel cost several milliseconds; this loop gives the same bytes (SDL's own rounding)
// several times faster. Plain pixel code, no SDL.
#include "base/Geometry.h"

#include <cstdint>

namespace bb::platform::sdl {

/// Blends colour (r, g, b) at alpha `a` over `area` of an ARGB8888 picture whose rows are
/// `pitch` bytes apart, as SDL's blend mode "blend" does: every channel, alpha included,
/// becomes c * a / 255 + d * (255 - a) / 255, each product rounded down. `area` must lie inside.
void blendFillArgb(std::uint8_t* pixels, int pitch, const RectI& area, std::uint8_t r, std::uint8_t g,
                   std::uint8_t b, std::uint8_t a);

} // namespace bb::platform::sdl
