// The avatar editor trusts its catalogues: every code it reads must name pictures that
// exist, every colour index a grid can pass must be in range, and the pose lookups must
// find exactly one picture per layer.  These tests hold the baked asset tree to that.

#include "base/Png.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kRoot = BB_ASSET_DIR;
constexpr int kCategoryCount = 21;
constexpr int kItemCategories = 14;

std::string letterOf(int category) { return std::string(1, static_cast<char>('A' + category)); }

json readJson(const fs::path& p) {
    std::ifstream in(p);
    if (!in) {
        ADD_FAILURE() << "missing " << p;
        return json::object();
    }
    return json::parse(in);
}

const json& catalogue(int category) {
    static std::map<int, json> cache;
    auto it = cache.find(category);
    if (it == cache.end()) {
        it = cache.emplace(category, readJson(kRoot / "Data" / ("Avatar" + letterOf(category) + ".json"))).first;
    }
    return it->second;
}

const std::vector<int>& itemCounts() {
    static std::vector<int> counts = readJson(kRoot / "Data" / "AvatarItemCount.json").value("iItemCount", std::vector<int>{});
    return counts;
}

std::vector<std::string> codes(int category) {
    std::vector<std::string> out;
    for (const auto& e : catalogue(category).value("Llist", json::array())) out.push_back(e.value("sCode", ""));
    return out;
}

fs::path picture(const std::string& letter, const std::string& name) {
    return kRoot / "Images" / "Avatar" / letter / (name + ".png");
}

bool hasPicture(const std::string& letter, const std::string& name) { return fs::is_regular_file(picture(letter, name)); }

// Width and height from a PNG's header, or nothing when the file is not a PNG.
std::optional<std::pair<uint32_t, uint32_t>> pngSize(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::array<unsigned char, 24> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, h.begin()) || std::string(h.begin() + 12, h.begin() + 16) != "IHDR") return std::nullopt;
    auto be = [&](int o) {
        return (uint32_t{h[o]} << 24) | (uint32_t{h[o + 1]} << 16) | (uint32_t{h[o + 2]} << 8) | uint32_t{h[o + 3]};
    };
    return std::make_pair(be(16), be(20));
}

// Picture names in a folder, in a fixed order (the app lists them in whatever order the platform gives).
std::vector<std::string> pictureNames(const std::string& letter) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(kRoot / "Images" / "Avatar" / letter)) {
        if (e.path().extension() == ".png") out.push_back(e.path().stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

int digits(const std::string& s, size_t pos, size_t n) {
    if (s.size() < pos + n) return -1;
    int v = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

bool isPair(int category) {
    return category != 18 && category != 20;  // hair tint (S) and pose S/T (U) hold one colour per button
}

int colourCount(int category) { return itemCounts().at(static_cast<size_t>(category)); }

// The pictures the editor puts on a part's extra layers, besides the base picture.
std::vector<std::string> extraLayers(int category, const std::string& code) {
    const std::string c4 = code.substr(0, 4);
    switch (category) {
        case 1: return {c4 + "LB", c4 + "LT", c4 + "RB", c4 + "RT"};
        case 2: return {c4 + "L"};
        case 5: case 6: case 7: return {c4 + "T", c4 + "L"};
        case 12: return {code.substr(0, 7) + "L"};
        default: return {};
    }
}

}  // namespace

TEST(AvatarCatalogue, CountsMatchTheCatalogues) {
    ASSERT_EQ(itemCounts().size(), static_cast<size_t>(kCategoryCount));
    for (int c = 0; c < kCategoryCount; ++c) {
        const size_t entries = catalogue(c).value("Llist", json::array()).size();
        const size_t perButton = c >= kItemCategories && isPair(c) ? 2 : 1;
        EXPECT_EQ(entries, static_cast<size_t>(itemCounts()[static_cast<size_t>(c)]) * perButton)
            << "category " << letterOf(c);
    }
}

TEST(AvatarCatalogue, EntriesAreInGridOrderAndNameTheirBasePicture) {
    const std::regex plain("[A-HLN][0-9]{3}.+");
    for (int c = 0; c < kItemCategories; ++c) {
        const std::string L = letterOf(c);
        const auto& list = catalogue(c).value("Llist", json::array());
        ASSERT_FALSE(list.empty()) << L;
        std::set<std::string> seen;
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& e = list[i];
            const std::string code = e.value("sCode", "");
            EXPECT_EQ(e.value("iNumber", -1), static_cast<int>(i)) << L << " entry " << i;
            EXPECT_TRUE(e.contains("iXPosition") && e["iXPosition"].is_number_integer()) << code;
            EXPECT_TRUE(e.contains("iYPosition") && e["iYPosition"].is_number_integer()) << code;
            EXPECT_EQ(code.substr(0, 1), L) << code;
            EXPECT_TRUE(seen.insert(code).second) << "duplicate " << code;
            EXPECT_TRUE(hasPicture(L, code)) << "no base picture for " << code;
            if (c <= 7 || c == 11 || c == 13) { EXPECT_TRUE(std::regex_match(code, plain)) << code; }
            if (c == 3) { EXPECT_GE(code.size(), 5u) << code; }
        }
    }
}

TEST(AvatarCatalogue, EveryLayerPictureExistsAndLinesUpWithItsBase) {
    for (int c = 0; c < kItemCategories; ++c) {
        const std::string L = letterOf(c);
        for (const auto& code : codes(c)) {
            const auto base = pngSize(picture(L, code));
            ASSERT_TRUE(base) << code << " is not a readable PNG";
            for (const auto& extra : extraLayers(c, code)) {
                const auto size = pngSize(picture(L, extra));
                EXPECT_TRUE(size) << code << " lacks " << extra;
                if (size) { EXPECT_EQ(*size, *base) << extra << " does not cover the same box as " << code; }
            }
            // Optional accessory layers, when present, also share the base's box.
            for (const std::string& acc : {code.substr(0, 4) + "A", code.substr(0, 4) + "000A"}) {
                if (hasPicture(L, acc)) { EXPECT_EQ(pngSize(picture(L, acc)), base) << acc; }
            }
            // A pose's layers are every picture of its key.
            if (c >= 8 && c <= 10) {
                for (const auto& name : pictureNames(L)) {
                    if (name.compare(0, 5, code, 0, 5) == 0) { EXPECT_EQ(pngSize(picture(L, name)), base) << name; }
                }
            }
        }
    }
}

TEST(AvatarCatalogue, NoPartIsCutOffByItsBox) {
    // A part that reaches the edge of its picture has been clipped there, and would show a
    // straight cut on the avatar.  The outermost pixels of every part picture stay clear.
    for (int c = 0; c < kItemCategories; ++c) {
        const std::string L = letterOf(c);
        for (const auto& name : pictureNames(L)) {
            std::ifstream in(picture(L, name), std::ios::binary);
            const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            auto pic = bb::png::decode(bytes);
            ASSERT_TRUE(pic.ok()) << name;
            int touching = 0;
            for (int x = 0; x < pic->width; ++x) {
                touching += pic->pixel(x, 0)[3] > 16;
                touching += pic->pixel(x, pic->height - 1)[3] > 16;
            }
            for (int y = 0; y < pic->height; ++y) {
                touching += pic->pixel(0, y)[3] > 16;
                touching += pic->pixel(pic->width - 1, y)[3] > 16;
            }
            EXPECT_EQ(touching, 0) << L << "/" << name << " is cut off at its edge";
        }
    }
}

TEST(AvatarCatalogue, SomeFacesHideTheHairAndOthersDoNot) {
    int hiding = 0;
    for (const auto& code : codes(3)) hiding += code.size() > 4 && code[4] == 'D';
    EXPECT_GE(hiding, 2);
    EXPECT_LT(hiding, static_cast<int>(codes(3).size()));
}

TEST(AvatarCatalogue, PoseCodesAndTheirLayerPictures) {
    const std::regex format("[IJK][0-9]{4}[0-9]{3}[A-Z]");
    std::set<char> layerLetters;
    for (int c = 8; c <= 10; ++c) {
        const std::string L = letterOf(c);
        const auto names = pictureNames(L);
        for (const auto& name : names) { EXPECT_GE(name.size(), 9u) << L << "/" << name << " is too short for the pose lookup"; }
        for (const auto& code : codes(c)) {
            ASSERT_TRUE(std::regex_match(code, format)) << code;
            layerLetters.insert(code[8]);
            const std::string key = code.substr(0, 5);
            EXPECT_LT(digits(code, 5, 3), colourCount(19)) << code << ": default pose colour out of palette T";
            EXPECT_TRUE(hasPicture(L, key + "000E")) << key << " has no skin layer";
            // The editor scans the folder for names of this key and reads the layer from character 8;
            // a second match would make the result depend on the listing order.
            std::map<char, std::vector<std::string>> found;
            for (const auto& name : names) {
                if (name.size() >= 9 && name.compare(0, 5, key) == 0) found[name[8]].push_back(name.substr(5, 3));
            }
            for (char layer : {'S', 'T', 'L'}) {
                ASSERT_EQ(found[layer].size(), 1u) << key << " should have exactly one " << layer << " picture";
                const int d = digits(found[layer][0], 0, 3);
                EXPECT_GE(d, 0) << key << layer;
                if (layer != 'L') { EXPECT_LT(d, colourCount(20)) << key << layer << ": default colour out of palette U"; }
            }
        }
    }
    for (char letter : {'D', 'M', 'U'}) { EXPECT_TRUE(layerLetters.count(letter)) << "no pose on layer " << letter; }
}

TEST(AvatarCatalogue, HatCodesCarryTheirColourAndLayer) {
    const std::regex format("M[0-9]{3}[0-9]{3}[A-Z]");
    bool over = false, under = false;
    for (const auto& code : codes(12)) {
        ASSERT_TRUE(std::regex_match(code, format)) << code;
        EXPECT_LT(digits(code, 4, 3), colourCount(19)) << code << ": default hat colour out of palette T";
        // The line picture is named by the first seven characters plus "L"; a hat whose own layer
        // letter were "L" would be its own line picture.
        EXPECT_NE(code[7], 'L') << code;
        (code[7] == 'U' ? over : under) = true;
    }
    EXPECT_TRUE(over && under) << "hats should use both the top layer and the back layer";
}

TEST(AvatarCatalogue, PalettesHoldHtmlColours) {
    const std::regex colour("#[0-9A-Fa-f]{6}");
    for (int c = kItemCategories; c < kCategoryCount; ++c) {
        for (const auto& code : codes(c)) { EXPECT_TRUE(std::regex_match(code, colour)) << letterOf(c) << ": " << code; }
    }
}

TEST(AvatarCatalogue, TheRightEyeCanFollowTheEyeIndex) {
    // With the odd-eye index at -1 the right eye takes the eye index from palette Q, so Q must
    // reach every eye colour and match it, or "same as the left eye" would show another colour.
    const auto eye = codes(15), odd = codes(16);
    ASSERT_GE(odd.size(), eye.size());
    EXPECT_TRUE(std::equal(eye.begin(), eye.end(), odd.begin()));
}

TEST(AvatarCatalogue, GridButtonsExistForEveryButton) {
    for (int c = 0; c < kCategoryCount; ++c) {
        const std::string L = letterOf(c);
        const bool extraFirst = L == "Q" || L == "S";
        const int width = c >= 8 && c <= 10 ? 4 : 3;
        for (int i = extraFirst ? -1 : 0; i < itemCounts()[static_cast<size_t>(c)]; ++i) {
            std::string n = std::to_string(i < 0 ? -i : i);
            n = std::string(static_cast<size_t>(std::max(0, width - static_cast<int>(n.size()))), '0') + n;
            if (i < 0) n = "-" + n;
            EXPECT_TRUE(fs::is_regular_file(kRoot / "ClothesButtons" / "Avatar" / L / (n + ".png"))) << L << "/" << n;
        }
    }
}

TEST(AvatarCatalogue, EnoughToPlayWith) {
    const std::vector<std::pair<int, int>> minimum = {
        {0, 10}, {1, 12}, {2, 12}, {3, 8}, {4, 8}, {5, 16}, {6, 12}, {7, 10}, {8, 10}, {9, 10}, {10, 10},
        {11, 10}, {12, 12}, {13, 10}, {14, 12}, {15, 16}, {16, 16}, {17, 20}, {18, 10}, {19, 24}, {20, 24}};
    for (const auto& [c, n] : minimum) { EXPECT_GE(itemCounts()[static_cast<size_t>(c)], n) << letterOf(c); }
}
