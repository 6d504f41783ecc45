// The catalogues load through the asset store into typed entries, and a damaged file is
// refused with a message that names it.
#include "avatar/AvatarCatalogue.h"
#include "base/Files.h"
#include "engine/AssetStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <unistd.h>

namespace bb::avatar {
namespace {

namespace fs = std::filesystem;

// Letters count up from A, so index 13 gives N and index 20 gives U. The path is that letter put
// after "Data/Avatar", with no file extension.
TEST(AvatarCatalogue, LettersAndPaths) {
    EXPECT_EQ(categoryLetter(0), "A");
    EXPECT_EQ(categoryLetter(20), "U");
    EXPECT_EQ(cataloguePath(13), "Data/AvatarN");
}

// This runs on the real baked assets, so a fault in the data fails it as well as a fault in the
// loader.
TEST(AvatarCatalogue, BakedTreeLoadsWhole) {
    engine::AssetStore store(BB_ASSET_DIR);
    auto all = loadAvatarCatalogues(store);
    ASSERT_TRUE(all.ok()) << all.error().message;
    ASSERT_EQ(all->size(), 21u);
    auto counts = loadItemCount(store);
    ASSERT_TRUE(counts.ok()) << counts.error().message;
    ASSERT_EQ(counts->iItemCount.size(), 21u);
    // The loop ends at kItemCategoryCount, not at the 21 catalogues: the skin list at index 14
    // below holds colour codes, which name no picture.
    for (int c = 0; c < kItemCategoryCount; ++c) {
        const auto& list = (*all)[c].Llist;
        // An empty list has to stop the test here, because the next checks read list[0].
        ASSERT_FALSE(list.empty()) << c;
        // Every part code is the name of its base picture in the category's folder.
        EXPECT_EQ(list[0].sCode.substr(0, 1), categoryLetter(c));
        EXPECT_TRUE(store.pictureExists("Images/Avatar/" + categoryLetter(c) + "/" + list[0].sCode)) << c;
    }
    const auto& skin = (*all)[14].Llist;
    ASSERT_GE(skin.size(), 2u);
    Color parsed;
    EXPECT_TRUE(parseHtmlColor(skin[0].sCode.c_str(), parsed)) << skin[0].sCode;
}

// The second entry has only its code, which is enough: the left-out x position reads as 0. The
// first shows that a negative position is kept.
TEST(AvatarCatalogue, EntryMembersAreRead) {
    auto doc = nlohmann::json::parse(R"({"Llist":[{"iNumber":7,"sCode":"D007D","iXPosition":-3,"iYPosition":190},
                                                  {"sCode":"#FFFFFF"}]})");
    auto data = parseAvatarData(doc, "Data/AvatarD");
    ASSERT_TRUE(data.ok()) << data.error().message;
    ASSERT_EQ(data->Llist.size(), 2u);
    EXPECT_EQ(data->Llist[0].iNumber, 7);
    EXPECT_EQ(data->Llist[0].sCode, "D007D");
    EXPECT_EQ(data->Llist[0].iXPosition, -3);
    EXPECT_EQ(data->Llist[0].iYPosition, 190);
    EXPECT_EQ(data->Llist[1].iXPosition, 0);
}

TEST(AvatarCatalogue, BadFilesAreRefusedByName) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // Each text is well-formed JSON with one thing wrong in its shape, so the refusal comes from
    // parseAvatarData and not from the JSON parser. Entries are counted from 0: the bare 5 in the
    // last case is "entry 1".
    const Case cases[] = {
        {R"([1,2])", "not an object"},
        {R"({"List":[]})", "Llist"},
        {R"({"Llist":[{"iNumber":0}]})", "entry 0"},
        {R"({"Llist":[{"sCode":"A0000","iXPosition":"left"}]})", "iXPosition"},
        {R"({"Llist":[{"sCode":"A0000"}, 5]})", "entry 1"},
    };
    for (const auto& c : cases) {
        auto r = parseAvatarData(nlohmann::json::parse(c.json), "Data/AvatarA");
        ASSERT_FALSE(r.ok()) << c.json;
        EXPECT_NE(r.error().message.find("Data/AvatarA"), std::string::npos) << r.error().message;
        EXPECT_NE(r.error().message.find(c.mentions), std::string::npos) << r.error().message;
    }
    // One negative count spoils the whole list, even after a good one, and a plain number is not
    // taken for a list.
    EXPECT_FALSE(parseItemCount(nlohmann::json::parse(R"({"iItemCount":[1,-2]})"), "x").ok());
    EXPECT_FALSE(parseItemCount(nlohmann::json::parse(R"({"iItemCount":3})"), "x").ok());
}

TEST(AvatarCatalogue, MissingOrBrokenAssetNamesThePath) {
    // The process number in the folder's name keeps test runs that overlap from sharing files.
    const fs::path root = fs::temp_directory_path() / ("bb_avatar_cat_" + std::to_string(::getpid()));
    fs::create_directories(root / "Data");
    // The text breaks off inside the list, so the file exists but cannot be parsed.
    ASSERT_TRUE(files::writeAtomic(root / "Data" / "AvatarA.json", std::string("{\"Llist\": [")).ok());
    engine::AssetStore store(root);
    auto broken = loadAvatarData(store, 0);
    ASSERT_FALSE(broken.ok());
    EXPECT_NE(broken.error().message.find("Data/AvatarA"), std::string::npos) << broken.error().message;
    auto missing = loadAvatarCatalogues(store);
    ASSERT_FALSE(missing.ok());
    EXPECT_FALSE(loadItemCount(store).ok());
    // 21 is one past the last catalogue, 20, and must come back as an error, not as a read out of
    // range.
    EXPECT_FALSE(loadAvatarData(store, 21).ok());
    fs::remove_all(root);
}

} // namespace
} // namespace bb::avatar
