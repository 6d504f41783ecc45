#include "base/Png.h"

#include "base/Base64.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <spng.h>
#include <string>
#include <utility>

namespace bb::png {
namespace {
struct CtxDeleter {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxDeleter>;

Error spngError(const char* what, int code) { return Error{std::string(what) + ": " + spng_strerror(code)}; }

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Signature, chunk length, chunk type "IHDR", width and height.
constexpr std::size_t kSizeBytes = 24;

std::uint32_t bigEndian(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Ancillary chunks (texts, colour profiles) are skipped by the app; these limits keep a hostile
// file from making the decoder gather large ones in memory.
constexpr std::size_t kChunkSizeLimit = std::size_t(8) << 20;
constexpr std::size_t kChunkCacheLimit = std::size_t(16) << 20;
} // namespace

Result<Size> readSize(const std::uint8_t* data, std::size_t size) {
    if (size < kSizeBytes || std::memcmp(data, kSignature, sizeof kSignature) != 0)
        return Error{"PNG: not a PNG file"};
    if (bigEndian(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return Error{"PNG: the file does not start with a header chunk"};
    std::uint32_t w = bigEndian(data + 16), h = bigEndian(data + 20);
    // The format allows up to 2^31 - 1 a side; zero is not a picture.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu)
        return Error{"PNG: the header announces a size of " + std::to_string(w) + " x " + std::to_string(h)};
    return Size{static_cast<int>(w), static_cast<int>(h)};
}

Result<Size> readSizeBase64(std::string_view text) {
    // 32 characters carry exactly the 24 bytes that hold the size.
    constexpr std::size_t kChars = kSizeBytes / 3 * 4;
    if (text.size() < kChars) return Error{"PNG: the picture text is too short to hold a PNG file"};
    auto head = base64::decode(text.substr(0, kChars));
    if (!head) return head.error();
    return readSize(*head);
}

Status checkSize(const Size& size, int maxWidth, int maxHeight) {
    if (size.width > maxWidth || size.height > maxHeight)
        return Error{"PNG: the picture is " + std::to_string(size.width) + " x " + std::to_string(size.height) +
                     ", larger than " + std::to_string(maxWidth) + " x " + std::to_string(maxHeight)};
    return okStatus();
}

Status checkBase64(std::string_view text, int maxWidth, int maxHeight) {
    auto size = readSizeBase64(text);
    if (!size) return size.error();
    return checkSize(*size, maxWidth, maxHeight);
}

Result<Picture> decode(const std::uint8_t* data, std::size_t size, int maxWidth, int maxHeight) {
    return decode(data, size, maxWidth, maxHeight, {});
}

Result<Picture> decode(const std::uint8_t* data, std::size_t size, int maxWidth, int maxHeight,
                       std::vector<std::uint8_t>&& storage) {
    // The size is checked before libspng is involved, so the limit holds whatever it accepts.
    auto announced = readSize(data, size);
    if (!announced) return announced.error();
    if (auto fits = checkSize(*announced, maxWidth, maxHeight); !fits) return fits.error();
    Ctx ctx(spng_ctx_new(0));
    if (!ctx) return Error{"PNG: out of memory"};
    spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    spng_set_image_limits(ctx.get(), static_cast<std::uint32_t>(maxWidth), static_cast<std::uint32_t>(maxHeight));
    spng_set_chunk_limits(ctx.get(), kChunkSizeLimit, kChunkCacheLimit);
    if (int r = spng_set_png_buffer(ctx.get(), data, size)) return spngError("PNG", r);
    spng_ihdr ihdr{};
    if (int r = spng_get_ihdr(ctx.get(), &ihdr)) return spngError("PNG header", r);
    std::size_t outSize = 0;
    if (int r = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &outSize)) return spngError("PNG size", r);
    Picture pic;
    try {
        pic.width = static_cast<int>(ihdr.width);
        pic.height = static_cast<int>(ihdr.height);
        pic.rgba = std::move(storage);
        pic.rgba.clear();
        pic.rgba.resize(static_cast<std::size_t>(pic.width) * pic.height * 4);
    } catch (const std::bad_alloc&) {
        return Error{"PNG: not enough memory for a " + std::to_string(ihdr.width) + " x " +
                     std::to_string(ihdr.height) + " picture"};
    }
    if (outSize != pic.rgba.size()) return Error{"PNG: unexpected decoded size"};
    if (int r = spng_decode_image(ctx.get(), pic.rgba.data(), outSize, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS))
        return spngError("PNG data", r);
    return pic;
}

Result<std::vector<std::uint8_t>> encode(const Picture& picture, const EncodeOptions& options) {
    if (picture.empty()) return Error{"PNG: cannot encode an empty picture"};
    Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return Error{"PNG: out of memory"};
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    if (options.compressionLevel >= 0)
        spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, std::min(options.compressionLevel, 9));
    if (!options.filterRows) spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(picture.width);
    ihdr.height = static_cast<std::uint32_t>(picture.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = options.alpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    if (int r = spng_set_ihdr(ctx.get(), &ihdr)) return spngError("PNG header", r);
    // The encoder takes the pixels in the file's own layout, so RGB is packed first.
    std::vector<std::uint8_t> rgb;
    if (!options.alpha) {
        rgb.resize(picture.rgba.size() / 4 * 3);
        for (std::size_t i = 0, o = 0; o < rgb.size(); i += 4, o += 3) {
            rgb[o] = picture.rgba[i];
            rgb[o + 1] = picture.rgba[i + 1];
            rgb[o + 2] = picture.rgba[i + 2];
        }
    }
    const std::vector<std::uint8_t>& pixels = options.alpha ? picture.rgba : rgb;
    if (int r = spng_encode_image(ctx.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE))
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
