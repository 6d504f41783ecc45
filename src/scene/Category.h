#pragma once
// The scene editor's eight categories, the tabs of its bottom bar, left to right. Their numbers
// are the layout's (`OnClickCategory(k)`, the panels `GO_Category<k>`) and the scene model's
// (composition/SceneCatalogue.h); code in this folder names them.
#include "composition/SceneCatalogue.h"

#include <optional>

namespace bb::scene {

enum class Category {
    /// The avatar strip.
    Avatars,
    /// Whole pictures in place of the backdrop.
    Presets,
    Backgrounds,
    /// The five kinds of item.
    Items,
    Animals,
    Effects,
    Bubbles,
    Letters,
};

/// The category's number: its tab's, its panel's and the scene model's.
constexpr int number(Category c) { return static_cast<int>(c); }

/// The category of tab `k`; none for a number that names no tab.
constexpr std::optional<Category> categoryOf(int k) {
    if (k < 0 || k >= composition::kCategoryCount) return std::nullopt;
    return static_cast<Category>(k);
}

/// True for the categories whose grid places objects into the scene (the five item kinds);
/// presets and backgrounds change the backdrop, and avatars come from the strip.
constexpr bool placesItems(Category c) { return number(c) >= composition::kEtc; }

/// True where the delete-all button has something to clear (the presets and backgrounds have not).
constexpr bool clearable(Category c) { return c != Category::Presets && c != Category::Backgrounds; }

static_assert(number(Category::Avatars) == composition::kAvatar &&
                  number(Category::Presets) == composition::kPreset &&
                  number(Category::Backgrounds) == composition::kBackground &&
                  number(Category::Items) == composition::kEtc && number(Category::Animals) == composition::kPet &&
                  number(Category::Effects) == composition::kCartoon &&
                  number(Category::Bubbles) == composition::kSpeechBubble &&
                  number(Category::Letters) == composition::kFont &&
                  number(Category::Letters) + 1 == composition::kCategoryCount,
              "the tabs and the scene model number the categories alike");

} // namespace bb::scene
