#pragma once
// One page of a tutorial window: its picture, what it does with the window's extra element, and
// its texts in every language (an all-empty second text leaves the second line blank).
#include "core/Localized.h"

#include <string_view>

namespace bb::tutorial {

/// What a page does with the window's extra element.
enum class Extra { Unchanged, Shown, Hidden };

struct TutorialPage {
    std::string_view picture;
    Extra extra;
    Localized title;
    Localized text1;
    Localized text2;
};

} // namespace bb::tutorial
