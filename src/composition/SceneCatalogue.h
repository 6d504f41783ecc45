#pragma once
// The scene maker's categories and item catalogues: the eight categories with their letters,
// the catalogues "Data/SceneC" … "Data/SceneH" (one `SceneData` each, a list of `Contents`), and
// how an item's stored code and its catalogue entry name each other. What the six object kinds
// are made of is in KindTraits.h.
#include "base/Result.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace bb::engine {
class AssetStore;
}

namespace bb::composition {

/// One catalogue entry: an item's code, its size, its hit area and where a new one is placed.
/// For a speech bubble's text-field entry and a plain-colour background, `sCode` is an HTML colour.
struct Contents {
    int iNumber = 0;
    std::string sCode;
    int iWidth = 0, iHeight = 0;
    int iWidthCollider = 0, iHeightCollider = 0;
    int iOffsetX = 0, iOffsetY = 0;
    int iXPosition = 0, iYPosition = 0;
};

/// The catalogue of one category.
struct SceneData {
    std::vector<Contents> Llist;
};

/// Categories: 0 avatars, 1 presets, 2 backgrounds, 3 miscellaneous items, 4 animals,
/// 5 cartoon effects, 6 speech bubbles, 7 letters.
constexpr int kCategoryCount = 8;
constexpr int kAvatar = 0, kPreset = 1, kBackground = 2, kEtc = 3, kPet = 4, kCartoon = 5, kSpeechBubble = 6,
              kFont = 7;

/// The letter of categories 1 to 7 ('B' … 'H'); 0 for the avatars, which have none.
constexpr char categoryLetter(int category) { return category >= 1 && category < kCategoryCount ? char('A' + category) : 0; }
/// True for the six categories that make scene objects (0 and 3 to 7).
constexpr bool isObjectKind(int category) { return category == kAvatar || (category >= kEtc && category < kCategoryCount); }

/// The kind told by a shown name's first letter: "A"/"S" avatar, "D" … "H" the item kinds; −1 else.
int kindOfShownName(std::string_view shownName);

/// The six catalogues of categories 2 to 7, in that order (`SD_Data[c − 2]`).
using SceneCatalogues = std::array<SceneData, 6>;
/// Reads the six catalogues; an error names the first that is missing or damaged.
Result<SceneCatalogues> loadSceneCatalogues(const engine::AssetStore& assets);

/// The catalogue entry of picker index `index` in category c: 2·index for speech bubbles.
constexpr int entryOfPick(int category, int index) { return category == kSpeechBubble ? 2 * index : index; }

/// True for the code of a still picture ("D0050"), false for an animation's ("D0161").
constexpr bool isStillCode(std::string_view code) { return code.size() < 5 || code[4] == '0'; }
/// The entry of category c (2 to 7) that a stored code names: the first with the same code, else
/// entry 0 (also when the catalogue is empty; the caller checks the entry is there).
int entryOfCode(const SceneCatalogues& catalogues, int category, std::string_view code);
/// The code an item of category c (3 to 7) made from entry e shows and is stored by: a still
/// picture's name (its letter, the entry in three digits and "0"; a bubble's own code), or an
/// animation's code. Empty for an entry the catalogue does not hold.
std::string shownCodeOf(const SceneCatalogues& catalogues, int category, int entry);

} // namespace bb::composition
