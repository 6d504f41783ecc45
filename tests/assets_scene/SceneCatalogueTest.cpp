// The scene editor trusts its catalogues blindly: it builds item codes from grid
// positions, loads pictures and animations by those codes and finds saved items
// again by code. These tests hold the baked tree to the rules it relies on.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kRoot = BB_ASSET_DIR;

json readJson(const std::string& rel) {
  std::ifstream in(kRoot / (rel + ".json"));
  if (!in) {
    ADD_FAILURE() << "missing data asset " << rel;
    return json::object();
  }
  return json::parse(in);
}

bool hasPicture(const std::string& rel) { return fs::is_regular_file(kRoot / (rel + ".png")); }

// Width and height from a PNG's header, or nothing when the file is not a PNG.
std::optional<std::pair<int, int>> pngSize(const std::string& rel) {
  std::ifstream in(kRoot / (rel + ".png"), std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
  static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSig, kSig + 8, h)) return std::nullopt;
  auto be = [&](int o) { return int(uint32_t(h[o]) << 24 | uint32_t(h[o + 1]) << 16 | uint32_t(h[o + 2]) << 8 | h[o + 3]); };
  return std::make_pair(be(16), be(20));
}

std::string code(char letter, int index, char flag) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%c%03d%c", letter, index, flag);
  return buf;
}

std::string number3(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

bool isHtmlColour(const std::string& s) {
  if (s.size() != 7 || s[0] != '#') return false;
  for (size_t i = 1; i < s.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

const std::vector<std::string> kFields = {"iNumber",         "sCode",    "iWidth",   "iHeight",     "iWidthCollider",
                                          "iHeightCollider", "iOffsetX", "iOffsetY", "iXPosition", "iYPosition"};

// The entry list of the catalogue "Data/Scene" + letter, empty when the file is not in shape.
json entries(char letter) {
  json catalogue = readJson(std::string("Data/Scene") + letter);
  if (!catalogue.contains("Llist") || !catalogue["Llist"].is_array()) return json::array();
  return catalogue["Llist"];
}

// Every frame of an animation is there, numbered from 0, at the item's size.
void expectAnimation(char letter, const std::string& c, int width, int height) {
  const std::string base = std::string("ImagesAni/") + letter + "/" + c;
  SCOPED_TRACE(base);
  ASSERT_TRUE(fs::is_regular_file(kRoot / base / "anim.json")) << "no animation for " << c;
  const json anim = readJson(base + "/anim");
  ASSERT_TRUE(anim.contains("fps") && anim["fps"].is_number());
  EXPECT_GT(anim["fps"].get<double>(), 0);
  int frames = 0;
  while (hasPicture(base + "/" + std::to_string(frames))) ++frames;
  EXPECT_GE(frames, 2);
  int files = 0;
  for (const auto& e : fs::directory_iterator(kRoot / base))
    if (e.path().extension() == ".png") ++files;
  EXPECT_EQ(files, frames) << "frames must be numbered 0 to n - 1 without gaps";
  for (int f = 0; f < frames; ++f) EXPECT_EQ(pngSize(base + "/" + std::to_string(f)), std::make_pair(width, height));
}

// The hit area must lie inside the object's rectangle, or a touch beside the picture would grab it.
void expectColliderInside(const json& e) {
  const int w = e["iWidth"], h = e["iHeight"], cw = e["iWidthCollider"], ch = e["iHeightCollider"];
  const int ox = e["iOffsetX"], oy = e["iOffsetY"];
  EXPECT_GT(cw, 0);
  EXPECT_GT(ch, 0);
  EXPECT_LE(std::abs(ox) * 2 + cw, w + 1) << e["sCode"];
  EXPECT_LE(std::abs(oy) * 2 + ch, h + 1) << e["sCode"];
}

struct Category {
  char letter;
  int minimum;   // items the picker offers at the least
  bool paired;   // two entries per item (speech bubbles)
};

const std::vector<Category> kCategories = {
    {'C', 16, false}, {'D', 30, false}, {'E', 16, false}, {'F', 16, false}, {'G', 10, true}, {'H', 36, false},
};

void PrintTo(const Category& c, std::ostream* os) { *os << "Scene" << c.letter; }

class SceneCatalogue : public ::testing::TestWithParam<Category> {};

TEST(SceneItemCount, OneCountPerCategoryFromCEqualToItsCatalogue) {
  const json counts = readJson("Data/SceneItemCount");
  ASSERT_TRUE(counts.contains("iItemCount"));
  const json& list = counts["iItemCount"];
  ASSERT_EQ(list.size(), kCategories.size());
  for (size_t i = 0; i < kCategories.size(); ++i) {
    const Category& cat = kCategories[i];
    SCOPED_TRACE(std::string("Scene") + cat.letter);
    const size_t n = entries(cat.letter).size();
    EXPECT_EQ(list[i].get<size_t>() * (cat.paired ? 2 : 1), n);
    EXPECT_GE(list[i].get<int>(), cat.minimum);
  }
}

TEST_P(SceneCatalogue, EntriesAreCompleteNumberedAndUniquelyCoded) {
  const Category cat = GetParam();
  const json list = entries(cat.letter);
  ASSERT_FALSE(list.empty());
  std::set<std::string> seen;
  for (size_t i = 0; i < list.size(); ++i) {
    const json& e = list[i];
    for (const auto& field : kFields) {
      ASSERT_TRUE(e.contains(field)) << "entry " << i << " lacks " << field;
      EXPECT_EQ(e[field].is_string(), field == "sCode") << field;
    }
    EXPECT_EQ(e["iNumber"].get<size_t>(), i);
    EXPECT_GT(e["iWidth"].get<int>(), 0);
    EXPECT_GT(e["iHeight"].get<int>(), 0);
    // A saved item is found again by the first entry with its code, so a repeated code would hide an item.
    const std::string c = e["sCode"];
    if (c[0] != '#') {
      EXPECT_TRUE(seen.insert(c).second) << "code " << c << " appears twice";
    }
  }
}

TEST_P(SceneCatalogue, EveryGridButtonHasItsPicture) {
  const Category cat = GetParam();
  const int n = int(entries(cat.letter).size()) / (cat.paired ? 2 : 1);
  for (int i = 0; i < n; ++i) {
    const std::string rel = std::string("ClothesButtons/Scene/") + cat.letter + "/" + number3(i);
    EXPECT_TRUE(hasPicture(rel)) << rel;
  }
  EXPECT_FALSE(hasPicture(std::string("ClothesButtons/Scene/") + cat.letter + "/" + number3(n)))
      << "a button beyond the item count would never be shown";
}

INSTANTIATE_TEST_SUITE_P(Scene, SceneCatalogue, ::testing::ValuesIn(kCategories),
                         [](const auto& tested) { return std::string(1, tested.param.letter); });

class SpriteSet : public ::testing::TestWithParam<char> {};

// Still items are drawn from the sprite set by a name built from the grid position, so entry i
// must carry the letter, i and the still flag; animated items keep the index and flag the animation.
TEST_P(SpriteSet, CodesFollowTheGridAndNameTheirPictureOrAnimation) {
  const char letter = GetParam();
  const json list = entries(letter);
  int animated = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const json& e = list[i];
    const std::string c = e["sCode"];
    SCOPED_TRACE(c);
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c.substr(0, 4), code(letter, int(i), '0').substr(0, 4));
    ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(c[4])));
    const std::string still = std::string("Images/Scene/") + letter + "/" + c;
    if (c[4] == '0') {
      ASSERT_TRUE(hasPicture(still));
      EXPECT_EQ(pngSize(still), std::make_pair(e["iWidth"].get<int>(), e["iHeight"].get<int>()));
    } else {
      ++animated;
      expectAnimation(letter, c, e["iWidth"], e["iHeight"]);
      EXPECT_FALSE(hasPicture(still)) << "an animated item shows its animation, not a still picture";
    }
    expectColliderInside(e);
  }
  EXPECT_GE(animated, 2);
}

INSTANTIATE_TEST_SUITE_P(Scene, SpriteSet, ::testing::Values('D', 'E', 'F', 'H'),
                         [](const auto& tested) { return std::string(1, tested.param); });

TEST(Backgrounds, PicturesColoursAndAnimationsFillTheCanvas) {
  const json list = entries('C');
  int plain = 0, animated = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const json& e = list[i];
    const std::string c = e["sCode"];
    SCOPED_TRACE(c);
    EXPECT_EQ(e["iWidth"].get<int>(), 1080);
    EXPECT_EQ(e["iHeight"].get<int>(), 1920);
    if (c[0] == '#') {
      EXPECT_TRUE(isHtmlColour(c));
      ++plain;
      continue;
    }
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c.substr(0, 4), code('C', int(i), '0').substr(0, 4));
    if (c[4] == '0') {
      EXPECT_EQ(pngSize("Images/Scene/C/" + c), std::make_pair(1080, 1920));
    } else {
      ++animated;
      expectAnimation('C', c, 1080, 1920);
    }
  }
  EXPECT_GE(plain, 4);
  EXPECT_GE(animated, 2);
  ASSERT_FALSE(list.empty());
  EXPECT_NE(list[0]["sCode"].get<std::string>()[0], '#') << "the scene opens on entry 0, which should be a picture";
}

// Bubble k is entry 2k; entry 2k + 1 places its text field inside the bubble and colours the text.
TEST(SpeechBubbles, ComeInPairsOfBubbleAndTextField) {
  const json list = entries('G');
  ASSERT_EQ(list.size() % 2, 0u);
  for (size_t k = 0; k < list.size() / 2; ++k) {
    const json& bubble = list[2 * k];
    const json& text = list[2 * k + 1];
    const std::string c = bubble["sCode"];
    SCOPED_TRACE(c);
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0], 'G');
    if (c[4] == '0') {
      EXPECT_EQ(pngSize("Images/Scene/G/" + c), std::make_pair(bubble["iWidth"].get<int>(), bubble["iHeight"].get<int>()));
    } else {
      expectAnimation('G', c, bubble["iWidth"], bubble["iHeight"]);
    }
    expectColliderInside(bubble);
    EXPECT_TRUE(isHtmlColour(text["sCode"])) << text["sCode"];
    const int tw = text["iWidth"], th = text["iHeight"], tx = text["iXPosition"], ty = text["iYPosition"];
    EXPECT_GT(tw, 0);
    EXPECT_GT(th, 0);
    EXPECT_LE(std::abs(tx) * 2 + tw, bubble["iWidth"].get<int>());
    EXPECT_LE(std::abs(ty) * 2 + th, bubble["iHeight"].get<int>());
  }
}

// The preset grid counts the pictures of its picture set and names buttons by number.
TEST(Presets, EveryThumbnailHasItsButtonAndTemplate) {
  const fs::path set = kRoot / "ClothesButtons/Scene/B/B";
  ASSERT_TRUE(fs::is_directory(set));
  int n = 0;
  for (const auto& e : fs::directory_iterator(set))
    if (e.path().extension() == ".png") ++n;
  EXPECT_GE(n, 8);
  for (int p = 0; p < n; ++p) {
    SCOPED_TRACE(p);
    EXPECT_TRUE(hasPicture("ClothesButtons/Scene/B/B/" + number3(p)));
    EXPECT_TRUE(hasPicture("ClothesButtons/Scene/B/" + number3(p)));
    const json tpl = readJson("Prefab/Theme/Image_" + std::to_string(p));
    ASSERT_TRUE(tpl.contains("image") && tpl["image"].contains("picture"));
    const std::string picture = "Images/" + tpl["image"]["picture"].get<std::string>();
    EXPECT_EQ(pngSize(picture), std::make_pair(1080, 1920)) << picture;
  }
  EXPECT_FALSE(fs::exists(kRoot / ("Prefab/Theme/Image_" + std::to_string(n) + ".json")))
      << "every preset template needs a thumbnail, or the grid cannot offer it";
}

}  // namespace
