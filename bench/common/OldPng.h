#pragma once
// The PNG encoder the app had before its own (libspng's, zlib inside), as the app set it up:
// kept here as the yardstick of the benchmarks that show what the change bought.
#include "base/Picture.h"

#include <spng.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace bb::bench {

/// `level` −1 is zlib's default; `filters` false leaves every row unfiltered (the avatars').
inline std::vector<std::uint8_t> encodeWithSpng(const Picture& picture, bool alpha, int level = -1, bool filters = true) {
    std::vector<std::uint8_t> out;
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    if (!ctx) return out;
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    if (level >= 0) spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, level);
    if (!filters) spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(picture.width);
    ihdr.height = static_cast<std::uint32_t>(picture.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = alpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(ctx, &ihdr);
    std::vector<std::uint8_t> rgb;
    if (!alpha) {
        rgb.resize(picture.rgba.size() / 4 * 3);
        for (std::size_t i = 0, o = 0; o < rgb.size(); i += 4, o += 3) {
            rgb[o] = picture.rgba[i];
            rgb[o + 1] = picture.rgba[i + 1];
            rgb[o + 2] = picture.rgba[i + 2];
        }
    }
    const std::vector<std::uint8_t>& pixels = alpha ? picture.rgba : rgb;
    if (spng_encode_image(ctx, pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) == 0) {
        std::size_t len = 0;
        int err = 0;
        if (void* buf = spng_get_png_buffer(ctx, &len, &err)) {
            out.assign(static_cast<std::uint8_t*>(buf), static_cast<std::uint8_t*>(buf) + len);
            std::free(buf);
        }
    }
    spng_ctx_free(ctx);
    return out;
}

} // namespace bb::bench
