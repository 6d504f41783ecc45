/*
 * Reads the hashtags and store pages from the JSON asset "Data/Links" and joins them into the
 * shared text. A failed read is only logged and leaves the links empty; the default hashtag then
 * fills each empty slot, so shareText can use a slot without checking it.
 */
#include "capture/ShareText.h"

#include "base/Log.h"
#include "engine/AssetStore.h"

#include <nlohmann/json.hpp>

namespace bb::capture {

namespace {
const char* const kDefaultHashtag = "#BubbleBloom";

template <std::size_t N>
void readStrings(const nlohmann::json& j, const char* key, std::array<std::string, N>& out) {
    if (!j.contains(key) || !j[key].is_array()) return;
    // Copies at most N strings. A shorter array or an element that is not a string leaves its slot
    // as it was, so a list of 3 can fill slots 0 to 2 only.
    for (std::size_t i = 0; i < N && i < j[key].size(); ++i)
        if (j[key][i].is_string()) out[i] = j[key][i].get<std::string>();
}
} // namespace

ShareLinks ShareLinks::load(engine::AssetStore& assets) {
    ShareLinks links;
    auto data = assets.readJson("Data/Links");
    if (!data) {
        log::warn("share links: " + data.error().message);
    } else if (data->contains("share") && (*data)["share"].is_object()) {
        const auto& share = (*data)["share"];
        readStrings(share, "hashtag", links.hashtag);
        readStrings(share, "iosPage", links.iosPage);
        if (share.contains("androidPage") && share["androidPage"].is_string())
            links.androidPage = share["androidPage"].get<std::string>();
    }
    for (auto& tag : links.hashtag)
        if (tag.empty()) tag = kDefaultHashtag;
    return links;
}

std::string shareText(const ShareLinks& links, int language, int market) {
    // Any language number outside the fourteen reads as English.
    std::size_t lang = language >= 0 && language < static_cast<int>(links.hashtag.size()) ? language : 0;
    std::string text = links.hashtag[lang];
    if (market == 0) return text + "\n" + links.androidPage;
    if (market == 1 || market == 2) return text + "\n" + links.iosPage[lang];
    return text;
}

} // namespace bb::capture
