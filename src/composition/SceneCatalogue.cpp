/*
 * Reads the six item catalogues from JSON and translates between a stored code, its catalogue
 * entry and the name a node shows. A category's list sits at its number minus kBackground, so the
 * lookups check the category's range before they index. A rebuild goes from code to entry with
 * entryOfCode and back to a name with shownCodeOf, which need not return the code it began with.
 */
#include "composition/SceneCatalogue.h"

#include "composition/KindTraits.h"
#include "engine/AssetStore.h"

#include <cstdio>

#include <nlohmann/json.hpp>

namespace bb::composition {

namespace {

std::string withoutClone(std::string name) {
    constexpr std::string_view kClone = "(Clone)";
    if (name.size() >= kClone.size() && name.compare(name.size() - kClone.size(), kClone.size(), kClone) == 0)
        name.erase(name.size() - kClone.size());
    return name;
}

// A missing key and a value that is not a JSON integer both give 0; 12.0 is a float to the parser,
// so it counts as 0 too.
int intField(const nlohmann::json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_number_integer() ? it->get<int>() : 0;
}

} // namespace

int kindOfShownName(std::string_view shown) {
    if (shown.empty()) return -1;
    // Avatars show "AvatarImage" (placed from the strip) or "SceneImage" (rebuilt) pictures.
    if (shown.front() == 'A' || shown.front() == 'S') return kAvatar;
    // The result is a category, not an ObjectKind value: a name starting with 'G' gives 6, since
    // 'A' + 6 is 'G'. Avatars have no letter to compare, so they are settled above.
    for (const KindTraits& t : kKinds)
        if (t.kind != ObjectKind::Avatar && shown.front() == categoryLetter(t.category)) return t.category;
    return -1;
}

int entryOfCode(const SceneCatalogues& catalogues, int category, std::string_view code) {
    if (category < kBackground || category >= kCategoryCount) return 0;
    const auto& list = catalogues[static_cast<std::size_t>(category - kBackground)].Llist;
    for (std::size_t e = 0; e < list.size(); ++e)
        if (list[e].sCode == code) return static_cast<int>(e);
    return 0;
}

std::string shownCodeOf(const SceneCatalogues& catalogues, int category, int entry) {
    if (category < kEtc || category >= kCategoryCount) return {};
    const auto& list = catalogues[static_cast<std::size_t>(category - kBackground)].Llist;
    if (entry < 0 || static_cast<std::size_t>(entry) >= list.size()) return {};
    const std::string& code = list[static_cast<std::size_t>(entry)].sCode;
    if (!isStillCode(code)) return code;
    if (category == kSpeechBubble) return withoutClone(code);
    char name[16];
    // Category 3 and entry 5 give "D0050". The digits are the entry's place in the list, not its
    // iNumber, so reordering a catalogue renames its still pictures.
    std::snprintf(name, sizeof name, "%c%03d0", categoryLetter(category), entry);
    return withoutClone(name);
}

Result<SceneCatalogues> loadSceneCatalogues(const engine::AssetStore& assets) {
    SceneCatalogues out;
    for (int c = kBackground; c < kCategoryCount; ++c) {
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
            // An entry without a usable code is kept with an empty one, so the entries after it
            // keep their numbers.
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

} // namespace bb::composition
