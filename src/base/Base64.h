#pragma once
// Base64 with the standard alphabet, "=" padding and no line breaks (the form the records carry).
#include "base/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bb::base64 {

std::string encode(const std::uint8_t* data, std::size_t size);
inline std::string encode(const std::vector<std::uint8_t>& data) { return encode(data.data(), data.size()); }

/// Strict decoding: any character outside the alphabet, a wrong length or misplaced padding fails.
Result<std::vector<std::uint8_t>> decode(std::string_view text);

} // namespace bb::base64
