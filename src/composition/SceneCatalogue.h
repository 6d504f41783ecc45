#pragma once
// The scene maker's categories and item catalogues: the eight categories with their letters,
// the six object kinds with their tags, name prefixes, templates and containers, and the
// catalogues "Data/SceneC" … "Data/SceneH" (one `SceneData` each, a list of `Contents`).
#include "base/Result.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace bb::engine {
class AssetStore;
}

namespace bb::scene {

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

/// What the objects of one kind share.
struct KindInfo {
    std::string_view tag;       // "Etc"
    std::string_view prefix;    // "Image_Etc", followed by the list index
    std::string_view templ;     // "Prefab/Image_Etc"
};
/// The kind of category 0 or 3 to 7 (an empty info for the others).
KindInfo kindInfo(int category);

/// The kind named by an object name's prefix, checked in the order avatar, miscellaneous item,
/// animal, cartoon effect, speech bubble, letter; −1 when none matches.
int kindOfName(std::string_view objectName);
/// The kind told by a shown name's first letter: "A"/"S" avatar, "D" … "H" the item kinds; −1 else.
int kindOfShownName(std::string_view shownName);

/// The six catalogues of categories 2 to 7, in that order (`SD_Data[c − 2]`).
using SceneCatalogues = std::array<SceneData, 6>;
/// Reads the six catalogues; an error names the first that is missing or damaged.
Result<SceneCatalogues> loadSceneCatalogues(const engine::AssetStore& assets);

/// The catalogue entry of picker index `index` in category c: 2·index for speech bubbles.
constexpr int entryOfPick(int category, int index) { return category == kSpeechBubble ? 2 * index : index; }

} // namespace bb::scene
