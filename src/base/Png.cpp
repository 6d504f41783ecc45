#include "base/Png.h"

#include "base/Base64.h"

#include "base/PngFilter.h"

#include <algorithm>
#include <cstring>
#include <libdeflate.h>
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

// Widens each byte before shifting, because a byte of 0x80 or more shifted by 24 does not fit a
// signed int. The bytes 00 00 01 00 give 256.
std::uint32_t bigEndian(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Ancillary chunks (texts, colour profiles) are skipped by the app; these limits keep a hostile
// file from making the decoder gather large ones in memory.
constexpr std::size_t kChunkSizeLimit = std::size_t(8) << 20;
constexpr std::size_t kChunkCacheLimit = std::size_t(16) << 20;

// libdeflate's levels: 1 is its fastest, which already packs smaller than zlib's default level
// on screens and drawings; 12 its best.
constexpr int kFastestLevel = 1;
constexpr int kBestLevel = 12;

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

void putBigEndian(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

/// Completes the chunk at `p` whose `length` data bytes are already in place after its length
/// and type: writes both, then the CRC of type and data. Returns the end of the chunk.
std::uint8_t* finishChunk(std::uint8_t* p, const char (&type)[5], std::size_t length) {
    putBigEndian(p, static_cast<std::uint32_t>(length));
    std::memcpy(p + 4, type, 4);
    const std::uint32_t crc = libdeflate_crc32(0, p + 4, length + 4);
    putBigEndian(p + 8 + length, crc);
    return p + 12 + length;
}

std::uint8_t* putChunk(std::uint8_t* p, const char (&type)[5], const std::uint8_t* data, std::size_t length) {
    if (length) std::memcpy(p + 8, data, length);
    return finishChunk(p, type, length);
}
} // namespace

// Offsets in the file: signature 0 to 7, chunk length at 8, chunk type at 12, width at 16, height
// at 20. The length test comes first, so the fixed offsets stay inside the data.
Result<Size> readSize(const std::uint8_t* data, std::size_t size) {
    if (size < kSizeBytes || std::memcmp(data, kSignature, sizeof kSignature) != 0)
        return Error{"PNG: not a PNG file"};
    // A PNG header chunk always carries 13 bytes of data.
    if (bigEndian(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return Error{"PNG: the file does not start with a header chunk"};
    std::uint32_t w = bigEndian(data + 16), h = bigEndian(data + 20);
    // The format allows up to 2^31 - 1 a side; zero is not a picture.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu)
        return Error{"PNG: the header announces a size of " + std::to_string(w) + " x " + std::to_string(h)};
    // Both values are at most 2^31 - 1 here, so the casts to int keep them.
    return Size{static_cast<int>(w), static_cast<int>(h)};
}

Result<Size> readSizeBase64(std::string_view text) {
    // 32 characters carry exactly the 24 bytes that hold the size.
    constexpr std::size_t kChars = kSizeBytes / 3 * 4;
    if (text.size() < kChars) return Error{"PNG: the picture text is too short to hold a PNG file"};
    // 32 characters are eight whole groups of four, so the cut piece decodes without the rest of
    // the text.
    auto head = base64::decode(text.substr(0, kChars));
    if (!head) return head.error();
    return readSize(*head);
}

// Each side is compared on its own and the limit itself passes: with 100 x 100, a picture of 100 x
// 100 fits and one of 101 x 1 does not.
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
    const bool alpha = options.alpha;
    const int level = options.compressionLevel < 0 ? kFastestLevel : std::min(options.compressionLevel, kBestLevel);
    Compressor compressor(libdeflate_alloc_compressor(level));
    if (!compressor) return Error{"PNG: out of memory"};
    // The trial compresses at the fastest level whatever the level asked for: it compares the
    // filters, and they rank alike at every level.
    Compressor trial;
    if (options.filterRows && level != kFastestLevel) {
        trial.reset(libdeflate_alloc_compressor(kFastestLevel));
        if (!trial) return Error{"PNG: out of memory"};
    }
    const Filter filter =
        options.filterRows ? chooseFilter(picture, alpha, trial ? *trial : *compressor) : Filter::None;
    trial.reset();
    Scratch rows;
    try {
        rows = filteredRows(picture, alpha, filter);
    } catch (const std::bad_alloc&) {
        return Error{"PNG: not enough memory to encode a " + std::to_string(picture.width) + " x " +
                     std::to_string(picture.height) + " picture"};
    }
    // Signature, header chunk, one data chunk and the end chunk around the compressed rows.
    constexpr std::size_t kFraming = sizeof kSignature + (12 + 13) + 12 + 12;
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rows.size());
    // The file is made in a buffer as large as the compressor may need, of which it writes a
    // tenth on a screen: not zeroed, so only the pages written are ever touched.
    Scratch file;
    try {
        file = Scratch(kFraming + bound, Scratch::Use::Part);
    } catch (const std::bad_alloc&) {
        return Error{"PNG: not enough memory for the encoded picture"};
    }
    std::uint8_t* p = file.data();
    std::memcpy(p, kSignature, sizeof kSignature);
    p += sizeof kSignature;

    std::uint8_t header[13];
    putBigEndian(header, static_cast<std::uint32_t>(picture.width));
    putBigEndian(header + 4, static_cast<std::uint32_t>(picture.height));
    header[8] = 8;                            // bits a channel
    header[9] = alpha ? 6 : 2;                // RGBA or RGB
    header[10] = header[11] = header[12] = 0; // deflate, adaptive filters, not interlaced
    p = putChunk(p, "IHDR", header, sizeof header);

    // The rows are compressed straight into the data chunk's place.
    std::uint8_t* data = p + 8;
    const std::size_t packed = libdeflate_zlib_compress(compressor.get(), rows.data(), rows.size(), data, bound);
    if (packed == 0) return Error{"PNG: the picture could not be compressed"};
    if (packed > 0x7fffffffu) return Error{"PNG: the picture is too large for one data chunk"};
    p = finishChunk(p, "IDAT", packed);
    p = putChunk(p, "IEND", nullptr, 0);
    std::vector<std::uint8_t> out;
    try {
        out.assign(file.data(), p);
    } catch (const std::bad_alloc&) {
        return Error{"PNG: not enough memory for the encoded picture"};
    }
    return out;
}

} // namespace bb::png
