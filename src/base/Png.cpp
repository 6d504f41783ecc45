#include "base/Png.h"

#include <memory>
#include <spng.h>
#include <string>

namespace bb::png {
namespace {
struct CtxDeleter {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxDeleter>;

Error spngError(const char* what, int code) { return Error{std::string(what) + ": " + spng_strerror(code)}; }
} // namespace

Result<Picture> decode(const std::uint8_t* data, std::size_t size) {
    Ctx ctx(spng_ctx_new(0));
    if (!ctx) return Error{"PNG: out of memory"};
    spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    spng_set_image_limits(ctx.get(), 16384, 16384);
    if (int r = spng_set_png_buffer(ctx.get(), data, size)) return spngError("PNG", r);
    spng_ihdr ihdr{};
    if (int r = spng_get_ihdr(ctx.get(), &ihdr)) return spngError("PNG header", r);
    std::size_t outSize = 0;
    if (int r = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &outSize)) return spngError("PNG size", r);
    Picture pic(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
    if (outSize != pic.rgba.size()) return Error{"PNG: unexpected decoded size"};
    if (int r = spng_decode_image(ctx.get(), pic.rgba.data(), outSize, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS))
        return spngError("PNG data", r);
    return pic;
}

Result<std::vector<std::uint8_t>> encode(const Picture& picture) {
    if (picture.empty()) return Error{"PNG: cannot encode an empty picture"};
    Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return Error{"PNG: out of memory"};
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(picture.width);
    ihdr.height = static_cast<std::uint32_t>(picture.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    if (int r = spng_set_ihdr(ctx.get(), &ihdr)) return spngError("PNG header", r);
    if (int r = spng_encode_image(ctx.get(), picture.rgba.data(), picture.rgba.size(), SPNG_FMT_PNG,
                                  SPNG_ENCODE_FINALIZE))
        return spngError("PNG encode", r);
    std::size_t len = 0;
    int err = 0;
    void* buf = spng_get_png_buffer(ctx.get(), &len, &err);
    if (!buf) return spngError("PNG buffer", err);
    std::vector<std::uint8_t> out(static_cast<std::uint8_t*>(buf), static_cast<std::uint8_t*>(buf) + len);
    std::free(buf);
    return out;
}

} // namespace bb::png
