#pragma once
// PNG in memory, 8-bit RGBA both ways (or RGB out), and a look at a PNG's size before anything is
// decoded. Every PNG the app writes goes through encode().
#include "base/Picture.h"
#include "base/Result.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace bb::png {

/// The largest picture decode() accepts when the caller names no limit.
inline constexpr int kMaxSide = 16384;

/// Width and height as a PNG file announces them in its first chunk.
struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

/// Reads the size from the signature and the header chunk (the first 24 bytes) without decoding
/// anything. Fails when the bytes do not start like a PNG file or announce an empty picture.
Result<Size> readSize(const std::uint8_t* data, std::size_t size);
inline Result<Size> readSize(const std::vector<std::uint8_t>& data) { return readSize(data.data(), data.size()); }

/// The same for a PNG carried as Base64 text: only the first 32 characters are decoded.
Result<Size> readSizeBase64(std::string_view text);

/// Succeeds when the announced size is at most `maxWidth` x `maxHeight`. Lists call this before
/// they decode a picture from a user file, so that a small file cannot make them decode and hold
/// a giant one.
Status checkSize(const Size& size, int maxWidth, int maxHeight);
Status checkBase64(std::string_view text, int maxWidth, int maxHeight);

/// Decodes any PNG into 8-bit RGBA. Refuses pictures wider than `maxWidth` or taller than
/// `maxHeight` before it allocates their pixels.
Result<Picture> decode(const std::uint8_t* data, std::size_t size, int maxWidth = kMaxSide, int maxHeight = kMaxSide);
inline Result<Picture> decode(const std::vector<std::uint8_t>& data, int maxWidth = kMaxSide, int maxHeight = kMaxSide) {
    return decode(data.data(), data.size(), maxWidth, maxHeight);
}
/// The same into `storage`'s memory where its capacity holds the picture (every byte is written
/// anew), so that a caller can choose the buffer's capacity or hand in one to reuse.
Result<Picture> decode(const std::uint8_t* data, std::size_t size, int maxWidth, int maxHeight,
                       std::vector<std::uint8_t>&& storage);

/// How hard the encoder works, and what it keeps. The defaults suit any picture (photos,
/// screenshots): the compressor's fastest level, which on screens and drawings already packs
/// smaller than zlib's usual level, and one row filter chosen for the whole picture.
struct EncodeOptions {
    int compressionLevel = -1; // 0 (stored) … 12 (libdeflate's best), -1 = the fastest (1)
    /// Row filters help smooth gradients (a sky, a shaded button); false leaves every row as it
    /// is, which suits pictures of flat colours on transparency (an avatar's figure).
    bool filterRows = true;
    /// False writes an RGB PNG, the alpha channel left out: pictures that are opaque by nature
    /// (the scene thumbnails) come out a quarter smaller.
    bool alpha = true;
};

/// Encodes as an 8-bit RGBA PNG (RGB without alpha): one header chunk, one data chunk, no
/// ancillary chunks. Safe to call on any thread.
Result<std::vector<std::uint8_t>> encode(const Picture& picture, const EncodeOptions& options = {});

} // namespace bb::png
