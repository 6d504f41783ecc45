#pragma once
// PNG in memory, 8-bit RGBA both ways.
#include "base/Picture.h"
#include "base/Result.h"

#include <cstdint>
#include <vector>

namespace bb::png {

/// Decodes any PNG into 8-bit RGBA. Refuses pictures larger than 16384 pixels a side.
Result<Picture> decode(const std::uint8_t* data, std::size_t size);
inline Result<Picture> decode(const std::vector<std::uint8_t>& data) { return decode(data.data(), data.size()); }

/// Encodes as an 8-bit RGBA PNG.
Result<std::vector<std::uint8_t>> encode(const Picture& picture);

} // namespace bb::png
