/*
 * Holds the fixed table of object kinds, tells a kind from an object's name or shown name, and
 * reads the six item catalogues from JSON. The lookups answer an unknown input with -1 or an empty
 * info. Loading is stricter: it stops at the first catalogue without a readable entry list and
 * returns an error that begins with the asset's name.
 */
#include "composition/SceneCatalogue.h"

#include "engine/AssetStore.h"

#include <nlohmann/json.hpp>

namespace bb::scene {

namespace {

// Indexed by category number, so the order of the rows matters. The empty rows 1 and 2 are presets
// and backgrounds, which make no scene objects.
constexpr KindInfo kKinds[kCategoryCount] = {
    {"Avatar", "Image_Avatar", "Prefab/Image_Avatar"},
    {},
    {},
    {"Etc", "Image_Etc", "Prefab/Image_Etc"},
    {"Pet", "Image_Pet", "Prefab/Image_Pet"},
    {"Cartoon", "Image_Cartoon", "Prefab/Image_Cartoon"},
    {"SpeechBubble", "Image_SpeechBubble", "Prefab/Image_SpeechBubble"},
    {"Font", "Image_Font", "Prefab/Image_Font"},
};

// An absent, fractional or non-numeric field reads as 0, so a partial entry still loads.
int intField(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_number_integer() ? it->get<int>() : 0;
}

} // namespace

KindInfo kindInfo(int category) { return category >= 0 && category < kCategoryCount ? kKinds[category] : KindInfo{}; }

int kindOfName(std::string_view name) {
    // The prefix may stand anywhere in the name: "Image_Pet3" gives 4.
    for (int c : {kAvatar, kEtc, kPet, kCartoon, kSpeechBubble, kFont})
        if (name.find(kKinds[c].prefix) != std::string_view::npos) return c;
    return -1;
}

int kindOfShownName(std::string_view shown) {
    if (shown.empty()) return -1;
    switch (shown.front()) {
    case 'A':
    // Avatars have two shown names: "AvatarImage" and a number when added by hand, "SceneImage"
    // and a number when rebuilt from a record.
    case 'S': return kAvatar;
    case 'D': return kEtc;
    case 'E': return kPet;
    case 'F': return kCartoon;
    case 'G': return kSpeechBubble;
    case 'H': return kFont;
    default: return -1;
    }
}

Result<SceneCatalogues> loadSceneCatalogues(const engine::AssetStore& assets) {
    SceneCatalogues out;
    for (int c = kBackground; c < kCategoryCount; ++c) {
        // Category 2 reads "Data/SceneC" into slot 0, category 7 "Data/SceneH" into slot 5.
        const std::string name = std::string("Data/Scene") + categoryLetter(c);
        auto json = assets.readJson(name);
        if (!json) return Error{name + ": " + json.error().message};
        auto list = json->find("Llist");
        if (list == json->end() || !list->is_array()) return Error{name + ": no entry list"};
        auto& entries = out[static_cast<std::size_t>(c - kBackground)].Llist;
        for (const auto& e : *list) {
            if (!e.is_object()) return Error{name + ": an entry is not an object"};
            Contents item;
            item.iNumber = intField(e, "iNumber");
            if (auto code = e.find("sCode"); code != e.end() && code->is_string()) item.sCode = code->get<std::string>();
            item.iWidth = intField(e, "iWidth");
            item.iHeight = intField(e, "iHeight");
            item.iWidthCollider = intField(e, "iWidthCollider");
            item.iHeightCollider = intField(e, "iHeightCollider");
            item.iOffsetX = intField(e, "iOffsetX");
            item.iOffsetY = intField(e, "iOffsetY");
            item.iXPosition = intField(e, "iXPosition");
            item.iYPosition = intField(e, "iYPosition");
            entries.push_back(std::move(item));
        }
    }
    return out;
}

} // namespace bb::scene
