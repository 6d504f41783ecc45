#pragma once
// The scene thumbnail: a screen picture cut to the centre square and resampled to 296 x 296, as
// 8-bit RGB. Rows here run from the bottom of the screen upward, the order a screen read-back
// gives, so the crop's +300 offset moves it toward the top of the screen.
#include "base/Picture.h"
#include "base/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bb {

/// An 8-bit RGB picture, rows bottom first.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3 bytes

    RgbPicture() = default;
    RgbPicture(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, 0) {}
    const std::uint8_t* pixel(int x, int y) const {
        return rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    }
    std::uint8_t* pixel(int x, int y) {
        return rgb.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    }
};

namespace thumbnail {

/// The side of a scene thumbnail in pixels.
inline constexpr int kSide = 296;

/// A screen picture (RGBA, rows top first) as the screen read-back gives it: RGB, bottom first.
RgbPicture fromScreen(const Picture& screen);

/// Cuts the centre of `source` to the target's shape and resamples it bilinearly. A portrait
/// source is cut 300 source pixels above its middle (toward the top of the screen). Channels are
/// blended as floats in 0..1 and rounded to the nearest 8-bit value, halves to even.
RgbPicture ResampleAndCrop(const RgbPicture& source, int targetWidth, int targetHeight);

/// Encodes as an 8-bit RGB PNG (no alpha).
Result<std::vector<std::uint8_t>> encodePng(const RgbPicture& picture);

} // namespace thumbnail
} // namespace bb
