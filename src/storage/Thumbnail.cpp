#include "storage/Thumbnail.h"

#include <spng.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace bb::thumbnail {

namespace {
constexpr float kRoundingBias = 12582912.0f;
} // namespace

RgbPicture fromScreen(const Picture& screen) {
    RgbPicture out(screen.width, screen.height);
    for (int y = 0; y < screen.height; ++y) {
        const std::uint8_t* src = screen.pixel(0, screen.height - 1 - y);
        std::uint8_t* dst = out.pixel(0, y);
        for (int x = 0; x < screen.width; ++x, src += 4, dst += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
        }
    }
    return out;
}

RgbPicture ResampleAndCrop(const RgbPicture& source, int targetWidth, int targetHeight) {
    if (source.width <= 0 || source.height <= 0 || targetWidth <= 0 || targetHeight <= 0) return {};
    const int sw = source.width;
    const int sh = source.height;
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

    RgbPicture out(targetWidth, targetHeight);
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
    for (int y = 0; y < targetHeight; ++y) {
        const float py = std::clamp(static_cast<float>(yOffset) + static_cast<float>(y) / factor, 0.0f, maxY);
        const int y0 = static_cast<int>(std::floor(py));
        const int y1 = static_cast<int>(std::ceil(py));
        const float ty = py - static_cast<float>(y0);
        const std::uint8_t* row0 = source.pixel(0, y0);
        const std::uint8_t* row1 = source.pixel(0, y1);
        std::uint8_t* dst = out.pixel(0, y);
        for (const Column& col : columns) {
            const std::uint8_t* a = row0 + static_cast<std::size_t>(col.x0) * 3;
            const std::uint8_t* b = row1 + static_cast<std::size_t>(col.x0) * 3;
            const std::uint8_t* d = row0 + static_cast<std::size_t>(col.x1) * 3;
            const std::uint8_t* e = row1 + static_cast<std::size_t>(col.x1) * 3;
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
        }
    }
    return out;
}

namespace {

struct CtxDeleter {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};

} // namespace

Result<std::vector<std::uint8_t>> encodePng(const RgbPicture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return Error{"thumbnail: the picture is empty"};
    std::unique_ptr<spng_ctx, CtxDeleter> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return Error{"thumbnail: out of memory"};
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(picture.width);
    ihdr.height = static_cast<std::uint32_t>(picture.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(ctx.get(), &ihdr);
    // A PNG's first row is the top of the picture; ours is the bottom.
    const std::size_t stride = static_cast<std::size_t>(picture.width) * 3;
    std::vector<std::uint8_t> topFirst(picture.rgb.size());
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(picture.pixel(0, picture.height - 1 - y), stride, topFirst.data() + static_cast<std::size_t>(y) * stride);
    int rc = spng_encode_image(ctx.get(), topFirst.data(), topFirst.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (rc) return Error{std::string("thumbnail: PNG encoding failed: ") + spng_strerror(rc)};
    std::size_t size = 0;
    int error = 0;
    void* data = spng_get_png_buffer(ctx.get(), &size, &error);
    if (!data || error) return Error{std::string("thumbnail: PNG encoding failed: ") + spng_strerror(error)};
    std::vector<std::uint8_t> out(static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    std::free(data);
    return out;
}

} // namespace bb::thumbnail
