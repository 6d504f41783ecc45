/*
 * Turns the configuration asset into a table of link strings and answers lookups in it by market.
 * Loading checks the type of each entry before taking it, so incomplete data still gives a usable
 * object. The lookups hand out references, either into that object or to a shared empty string,
 * and an empty result means there is no link.
 */
#include "windows/Links.h"

#include "base/Log.h"
#include "engine/AssetStore.h"

#include <nlohmann/json.hpp>

namespace bb::windows {

namespace {
template <std::size_t N>
void readArray(const nlohmann::json& j, const char* key, std::array<std::string, N>& out) {
    // The key is tested before j[key] because reading an absent key of a const JSON object is
    // undefined. A non-string entry leaves its own slot empty without shifting later ones.
    if (!j.contains(key) || !j[key].is_array()) return;
    for (std::size_t i = 0; i < N && i < j[key].size(); ++i)
        if (j[key][i].is_string()) out[i] = j[key][i].get<std::string>();
}
} // namespace

Links Links::load(engine::AssetStore& assets) {
    Links links;
    auto data = assets.readJson("Data/Links");
    if (!data) {
        log::warn("links configuration: " + data.error().message);
        return links;
    }
    const auto& j = *data;
    if (j.contains("privacy") && j["privacy"].is_string()) links.privacy = j["privacy"].get<std::string>();
    readArray(j, "makerPage", links.makerPage);
    readArray(j, "reviewPage", links.reviewPage);
    if (j.contains("appPages") && j["appPages"].is_array())
        for (std::size_t m = 0; m < 3 && m < j["appPages"].size(); ++m) {
            const auto& row = j["appPages"][m];
            if (!row.is_array()) continue;
            for (std::size_t i = 0; i < 5 && i < row.size(); ++i)
                if (row[i].is_string()) links.appPages[m][i] = row[i].get<std::string>();
        }
    return links;
}

const std::string& Links::appPage(int market, int flag) const {
    static const std::string none;
    // For example, market 2 with flag 5 reads appPages[2][4], while market 1 gives the empty
    // string whatever the asset holds.
    if (flag < 1 || flag > 5 || (market != 0 && market != 2)) return none;
    return appPages[market][flag - 1];
}

const std::string& Links::byMarket(const std::array<std::string, 3>& table, int market) {
    static const std::string none;
    return market >= 0 && market < 3 ? table[market] : none;
}

} // namespace bb::windows
