#pragma once
// The avatar picture's pixel work, kept apart from any renderer: the composed figure is drawn
// over opaque black and over opaque white, and the two read-backs give back each pixel's alpha
// and colour. Then the picture is cut down to the figure and encoded for the record.
#include "base/Geometry.h"
#include "base/Picture.h"
#include "base/Result.h"

#include <string>

namespace bb::avatar {

/// A pixel's alpha from its red channel drawn over black and over white (0 … 1 each).
float alphaFrom(float black, float white);
/// A pixel's straight colour and alpha from its colours drawn over black and over white.
Color colourFrom(Color black, Color white);

/// Recovers the transparent picture from two read-backs of the same size (rows top to bottom).
/// Pixels that come out fully transparent are written as transparent black.
Picture recoverTransparency(const Picture& overBlack, const Picture& overWhite);

/// A picture cut to its visible pixels. The column and row of its first pixel in the source
/// count from the source's left and bottom edges, as screen read-backs address pixels.
struct CroppedPicture {
    Picture picture;
    int column = 0;
    int row = 0;
};

/// Transparent pixels kept around the figure: before its first column and row (left, bottom)
/// and after its last (right, top): the picture is (last - first + 4) wide and high. A figure
/// spanning columns 100 … 299 and rows 50 … 449 gives a 203 × 403 picture starting at column 98,
/// row 48.
inline constexpr int kMarginBefore = 2;
inline constexpr int kMarginAfter = 1;

/// Cuts a picture to the pixels whose alpha is not 0, with the margins above. Margin pixels
/// that fall outside the source are transparent. A picture with nothing visible gives an
/// empty result.
CroppedPicture cropToVisible(const Picture& picture);

/// The record's form of a picture: an 8-bit RGBA PNG as Base64 text.
Result<std::string> encodeAvatarPicture(const Picture& picture);

} // namespace bb::avatar
