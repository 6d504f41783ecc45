#pragma once
// The scrolling lists of the editors (the save/load window's scenes, the studio's movies,
// scenes and frames) name each row "Button_" followed by its number; layouts, handlers and
// scripts find rows by that name, so it is made and read back in one place.
#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>

namespace bb::widgets {

inline constexpr std::string_view kRowPrefix = "Button_";

/// The name of row `n`: "Button_<n>".
inline std::string rowName(std::size_t n) { return std::string(kRowPrefix) + std::to_string(n); }

/// The row number in a name "Button_<n>"; −1 for any other name.
inline int rowNumberOf(std::string_view name) {
    if (name.size() <= kRowPrefix.size() || name.substr(0, kRowPrefix.size()) != kRowPrefix) return -1;
    name.remove_prefix(kRowPrefix.size());
    int n = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    return ec == std::errc() && end == name.data() + name.size() ? n : -1;
}

} // namespace bb::widgets
