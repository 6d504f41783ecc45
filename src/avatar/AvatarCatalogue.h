#pragma once
// The avatar catalogues: one AvatarData per category ("Data/AvatarA" … "Data/AvatarU") and the
// grid's button counts ("Data/AvatarItemCount"), read from the packaged data assets.
#include "avatar/Category.h"
#include "base/Result.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace bb::engine {
class AssetStore;
}

namespace bb::avatar {

// The catalogue files' own shapes; their member names are the files' keys.

/// One catalogue entry: a part (its code names its base picture) or one palette colour.
struct Contents {
    int iNumber = 0;
    std::string sCode;
    int iXPosition = 0;
    int iYPosition = 0;
};

/// One category's entries in the order of its grid buttons.
struct AvatarData {
    std::vector<Contents> Llist;
};

/// How many buttons each category's grid shows, indexed by category number.
struct CategoryItemCount {
    std::vector<int> iItemCount;
};

/// A catalogue's letter: "A" for catalogue 0 … "U" for 20 (`catalogueOf` numbers them).
std::string categoryLetter(int catalogue);
/// "Data/Avatar" + the catalogue's letter.
std::string cataloguePath(int catalogue);

// Reading parsed asset JSON. Errors name the source and the first thing wrong in it.
Result<AvatarData> parseAvatarData(const nlohmann::json& json, const std::string& source);
Result<CategoryItemCount> parseItemCount(const nlohmann::json& json, const std::string& source);

// Loading through the asset store. Errors name the asset.
Result<AvatarData> loadAvatarData(const engine::AssetStore& assets, int catalogue);
/// All 21 catalogues, indexed by catalogue number; the first bad one fails the whole load.
Result<std::vector<AvatarData>> loadAvatarCatalogues(const engine::AssetStore& assets);
Result<CategoryItemCount> loadItemCount(const engine::AssetStore& assets);

} // namespace bb::avatar
