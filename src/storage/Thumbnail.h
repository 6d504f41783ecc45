#pragma once
// The scene thumbnail: a screen picture cut to the centre square and resampled to 296 x 296, kept
// as an RGB PNG. The crop counts rows from the bottom of the screen upward, the order a screen
// read-back gives, so its +300 offset moves it toward the top of the screen.
#include "base/Picture.h"
#include "base/Result.h"
#include "core/records/RecordPictures.h"

#include <cstdint>
#include <vector>

namespace bb::storage {

/// The side of a scene thumbnail in pixels (what the record layer accepts).
inline constexpr int kThumbnailSide = pictures::kThumbnailSide;

/// Cuts the centre of `screen` (rows top first, as everywhere) to the target's shape and
/// resamples it bilinearly. A portrait screen is cut 300 pixels above its middle (toward the
/// top). Channels are blended as floats in 0..1 and rounded to the nearest 8-bit value, halves
/// to even; the alpha channel is left out and comes out opaque.
Picture resampleAndCrop(const Picture& screen, int targetWidth, int targetHeight);

/// Encodes a thumbnail as an 8-bit RGB PNG (no alpha), through base/Png.
Result<std::vector<std::uint8_t>> encodeThumbnailPng(const Picture& picture);

} // namespace bb::storage
