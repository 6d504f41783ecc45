#pragma once
// One page of a tutorial window: its picture, what it does with the window's extra element, and
// the identifiers of its texts (an empty second identifier leaves the second line blank).
#include <string_view>

namespace bb::tutorial {

/// The size of the book's two texts, in canvas units: every page of every book shows its texts at
/// this size, and none smaller. A text that does not fit the page at it is worded shorter in its
/// language, never set in smaller type.
inline constexpr float kTextSize = 40;

/// What a page does with the window's extra element.
enum class Extra { Unchanged, Shown, Hidden };

struct TutorialPage {
    std::string_view picture;
    Extra extra;
    std::string_view title;
    std::string_view text1;
    std::string_view text2;
};

} // namespace bb::tutorial
