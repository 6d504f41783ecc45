#pragma once
// UTF-8 helpers: validation, code-point iteration and cutting a text to a length.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bb::utf8 {

/// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates, at most U+10FFFF).
bool valid(std::string_view s);

/// The code points of a string; malformed bytes come out as U+FFFD.
std::vector<char32_t> decode(std::string_view s);

/// Appends one code point.
void append(std::string& out, char32_t cp);

/// Removes the last code point (for backspace in text fields).
void popBack(std::string& s);

/// Number of code points.
std::size_t length(std::string_view s);

/// The longest prefix of s of at most maxCodePoints code points that ends on a grapheme boundary.
/// Reads only the first maxCodePoints + 1 code points; a malformed byte counts as one code point.
std::string cutToLength(std::string_view s, std::size_t maxCodePoints);

/// The number of bytes of that prefix (what cutToLength keeps of s).
std::size_t cutLengthBytes(std::string_view s, std::size_t maxCodePoints);

} // namespace bb::utf8
