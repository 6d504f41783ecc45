#include "storage/Thumbnail.h"

#include "base/Png.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bb::storage {

namespace {
constexpr float kRoundingBias = 12582912.0f;
} // namespace

Picture resampleAndCrop(const Picture& screen, int targetWidth, int targetHeight) {
    if (screen.empty() || targetWidth <= 0 || targetHeight <= 0) return {};
    const int sw = screen.width;
    const int sh = screen.height;
    const float sourceAspect = static_cast<float>(sw) / static_cast<float>(sh);
    const float targetAspect = static_cast<float>(targetWidth) / static_cast<float>(targetHeight);
    float factor;
    int xOffset = 0;
    int yOffset = 0;
    if (sourceAspect > targetAspect) {
        factor = static_cast<float>(targetHeight) / static_cast<float>(sh);
        xOffset = static_cast<int>((static_cast<float>(sw) - static_cast<float>(sh) * targetAspect) * 0.5f);
    } else {
        factor = static_cast<float>(targetWidth) / static_cast<float>(sw);
        yOffset = static_cast<int>((static_cast<float>(sh) - static_cast<float>(sw) / targetAspect) * 0.5f + 300.0f);
    }

    Picture out(targetWidth, targetHeight);
    const float maxX = static_cast<float>(sw - 1);
    const float maxY = static_cast<float>(sh - 1);
    // value / 255 for every byte, the very floats the division gives, looked up instead of
    // divided four times per channel.
    std::array<float, 256> unit{};
    for (int v = 0; v < 256; ++v) unit[static_cast<std::size_t>(v)] = static_cast<float>(v) / 255.0f;
    // The columns' taps and weights are the same on every row.
    struct Column {
        int x0, x1;
        float tx;
    };
    std::vector<Column> columns(static_cast<std::size_t>(targetWidth));
    for (int x = 0; x < targetWidth; ++x) {
        const float px = std::clamp(static_cast<float>(xOffset) + static_cast<float>(x) / factor, 0.0f, maxX);
        const int x0 = static_cast<int>(std::floor(px));
        columns[static_cast<std::size_t>(x)] = {x0, static_cast<int>(std::ceil(px)), px - static_cast<float>(x0)};
    }
    // y counts rows from the bottom, in the source and in the thumbnail alike.
    for (int y = 0; y < targetHeight; ++y) {
        const float py = std::clamp(static_cast<float>(yOffset) + static_cast<float>(y) / factor, 0.0f, maxY);
        const int y0 = static_cast<int>(std::floor(py));
        const int y1 = static_cast<int>(std::ceil(py));
        const float ty = py - static_cast<float>(y0);
        const std::uint8_t* row0 = screen.pixel(0, sh - 1 - y0);
        const std::uint8_t* row1 = screen.pixel(0, sh - 1 - y1);
        std::uint8_t* dst = out.pixel(0, targetHeight - 1 - y);
        for (const Column& col : columns) {
            const std::uint8_t* a = row0 + static_cast<std::size_t>(col.x0) * 4;
            const std::uint8_t* b = row1 + static_cast<std::size_t>(col.x0) * 4;
            const std::uint8_t* d = row0 + static_cast<std::size_t>(col.x1) * 4;
            const std::uint8_t* e = row1 + static_cast<std::size_t>(col.x1) * 4;
            dst[3] = 255;
            for (int c = 0; c < 3; ++c, dst += 1) {
                // Each column is blended vertically first, then the two columns horizontally.
                const float left = unit[a[c]] + (unit[b[c]] - unit[a[c]]) * ty;
                const float right = unit[d[c]] + (unit[e[c]] - unit[d[c]]) * ty;
                const float v = std::clamp(left + (right - left) * col.tx, 0.0f, 1.0f);
                // Adding and taking away 1.5 * 2^23 rounds a float in 0 … 255 to a whole number,
                // halves to even: what nearbyint gives, without its call per channel.
                const float rounded = (v * 255.0f + kRoundingBias) - kRoundingBias;
                *dst = static_cast<std::uint8_t>(static_cast<int>(rounded));
            }
            dst += 1; // past the alpha
        }
    }
    return out;
}

Result<std::vector<std::uint8_t>> encodeThumbnailPng(const Picture& picture) {
    return png::encode(picture, {.alpha = false});
}

} // namespace bb::storage
