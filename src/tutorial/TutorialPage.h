#pragma once
// One page of a tutorial window: its picture, what it does with the window's extra element, and
// the identifiers of its texts (an empty second identifier leaves the second line blank).
#include <string_view>

namespace bb::tutorial {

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
