/*
 * Turns the avatar's JSON assets into plain structs: the part catalogues and the item counts. Each
 * load function has the asset store read a document, then hands it to a parse function that works
 * on the JSON alone and uses the asset path to open its error messages. The first bad entry or
 * unreadable document ends the work with an error, so a caller gets no partial list.
 */
#include "avatar/AvatarCatalogue.h"

#include "engine/AssetStore.h"

#include <nlohmann/json.hpp>

namespace bb::avatar {

namespace {

using nlohmann::json;

// Reads an int member; a missing member is 0 (the entries' default), any other type is an error.
bool readInt(const json& entry, const char* key, int& out) {
    auto it = entry.find(key);
    // An explicit null counts as missing. The test also has to come before the iterator is
    // dereferenced below.
    if (it == entry.end() || it->is_null()) {
        out = 0;
        return true;
    }
    // A number written with a fraction, even 3.0, is refused, and `out` keeps its value.
    if (!it->is_number_integer()) return false;
    out = it->get<int>();
    return true;
}

} // namespace

// Catalogue 0 gives "A" and 20 gives "U". The number is not checked here, so the caller must keep
// it in range.
std::string categoryLetter(int catalogue) { return std::string(1, static_cast<char>('A' + catalogue)); }

std::string cataloguePath(int catalogue) { return "Data/Avatar" + categoryLetter(catalogue); }

Result<AvatarData> parseAvatarData(const json& doc, const std::string& source) {
    if (!doc.is_object()) return Error{source + ": not an object"};
    auto list = doc.find("Llist");
    if (list == doc.end() || !list->is_array()) return Error{source + ": no \"Llist\" array"};
    AvatarData data;
    data.Llist.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& e = (*list)[i];
        const std::string where = source + ": entry " + std::to_string(i);
        if (!e.is_object()) return Error{where + " is not an object"};
        Contents c;
        auto code = e.find("sCode");
        if (code == e.end() || !code->is_string()) return Error{where + " has no \"sCode\" string"};
        c.sCode = code->get<std::string>();
        if (!readInt(e, "iNumber", c.iNumber)) return Error{where + ": \"iNumber\" is not an integer"};
        if (!readInt(e, "iXPosition", c.iXPosition)) return Error{where + ": \"iXPosition\" is not an integer"};
        if (!readInt(e, "iYPosition", c.iYPosition)) return Error{where + ": \"iYPosition\" is not an integer"};
        data.Llist.push_back(std::move(c));
    }
    return data;
}

Result<CategoryItemCount> parseItemCount(const json& doc, const std::string& source) {
    if (!doc.is_object()) return Error{source + ": not an object"};
    auto counts = doc.find("iItemCount");
    if (counts == doc.end() || !counts->is_array()) return Error{source + ": no \"iItemCount\" array"};
    CategoryItemCount out;
    for (std::size_t i = 0; i < counts->size(); ++i) {
        const json& v = (*counts)[i];
        // The type test comes first because get throws on a non-number. The range is tested in 64
        // bits before the narrowing to int below: 3000000000 is refused instead of wrapping, while
        // 0 and 1000000 pass.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 1'000'000)
            return Error{source + ": count " + std::to_string(i) + " is not a non-negative integer"};
        out.iItemCount.push_back(v.get<int>());
    }
    return out;
}

Result<AvatarData> loadAvatarData(const engine::AssetStore& assets, int catalogue) {
    if (catalogue < 0 || catalogue >= kCategoryCount)
        return Error{"avatar category " + std::to_string(catalogue) + " does not exist"};
    const std::string path = cataloguePath(catalogue);
    auto doc = assets.readJson(path);
    if (!doc) return doc.error();
    return parseAvatarData(*doc, path);
}

Result<std::vector<AvatarData>> loadAvatarCatalogues(const engine::AssetStore& assets) {
    std::vector<AvatarData> all;
    all.reserve(kCategoryCount);
    for (int c = 0; c < kCategoryCount; ++c) {
        auto data = loadAvatarData(assets, c);
        // Skipping a failed catalogue would shift the later ones, and a position in the list must
        // equal the catalogue number.
        if (!data) return data.error();
        all.push_back(std::move(*data));
    }
    return all;
}

Result<CategoryItemCount> loadItemCount(const engine::AssetStore& assets) {
    const std::string path = "Data/AvatarItemCount";
    auto doc = assets.readJson(path);
    if (!doc) return doc.error();
    return parseItemCount(*doc, path);
}

} // namespace bb::avatar
