#pragma once
// UTF-8 helpers: validation and code-point iteration.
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

} // namespace bb::utf8
