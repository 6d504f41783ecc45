#include "avatar/AvatarCapture.h"

#include "base/Base64.h"
#include "base/Png.h"

#include <algorithm>
#include <cmath>

namespace bb::avatar {

namespace {

float unit(std::uint8_t v) { return static_cast<float>(v) / 255.0f; }

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

float alphaFrom(float black, float white) { return black + 1.0f - white; }

Color colourFrom(Color black, Color white) {
    const float a = alphaFrom(black.r, white.r);
    // Where nothing covers the pixel the division has no meaning; the pixel is simply empty.
    if (a <= 0.0f) return Color::clear();
    return {black.r / a, black.g / a, black.b / a, a};
}

Picture recoverTransparency(const Picture& overBlack, const Picture& overWhite) {
    Picture out = overWhite;
    if (overBlack.width != overWhite.width || overBlack.height != overWhite.height) return Picture{};
    const std::size_t n = static_cast<std::size_t>(out.width) * out.height;
    for (std::size_t p = 0; p < n; ++p) {
        const std::uint8_t* k = overBlack.rgba.data() + p * 4;
        std::uint8_t* w = out.rgba.data() + p * 4;
        // Most of a figure's pictures is either nothing (black over black, white over white) or
        // fully covered (the same over both); the formulas give exactly these, without the maths.
        if (k[0] == 0 && w[0] == 255) {
            w[0] = w[1] = w[2] = w[3] = 0;
            continue;
        }
        if (k[0] == w[0]) {
            w[0] = k[0];
            w[1] = k[1];
            w[2] = k[2];
            w[3] = 255;
            continue;
        }
        // Every pixel goes through the formulas, also one that reads transparent black over
        // black: keeping its white read-back instead would leave an opaque white pixel where
        // nothing was drawn.
        const Color c = colourFrom({unit(k[0]), unit(k[1]), unit(k[2]), unit(k[3])},
                                 {unit(w[0]), unit(w[1]), unit(w[2]), unit(w[3])});
        const std::uint8_t a = byte(c.a);
        if (a == 0) {
            w[0] = w[1] = w[2] = w[3] = 0;
            continue;
        }
        w[0] = byte(c.r);
        w[1] = byte(c.g);
        w[2] = byte(c.b);
        w[3] = a;
    }
    return out;
}

CroppedPicture cropToVisible(const Picture& picture) {
    int minX = picture.width, maxX = -1, minY = picture.height, maxY = -1; // rows top to bottom
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* row = picture.pixel(0, y);
        for (int x = 0; x < picture.width; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return {};
    // Rows count from the bottom in the result, so the margin before the figure lies below it.
    const int bottomUpFirst = picture.height - 1 - maxY;
    CroppedPicture out;
    out.column = minX - kMarginBefore;
    out.row = bottomUpFirst - kMarginBefore;
    const int w = maxX - minX + 1 + kMarginBefore + kMarginAfter;
    const int h = maxY - minY + 1 + kMarginBefore + kMarginAfter;
    const int top = minY - kMarginAfter; // top-down row of the picture's first row
    out.picture = picture.crop(RectI{out.column, top, w, h});
    return out;
}

Result<std::string> encodeAvatarPicture(const Picture& picture) {
    // The figure is flat-coloured drawing on transparency, which packs best unfiltered, and it
    // is small, so a middle level's smaller file costs only a few milliseconds more.
    auto bytes = png::encode(picture, {.compressionLevel = 4, .filterRows = false});
    if (!bytes) return bytes.error();
    return base64::encode(*bytes);
}

} // namespace bb::avatar
