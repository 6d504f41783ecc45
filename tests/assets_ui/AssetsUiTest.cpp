// Checks the baked interface pictures, animations and sounds that the shell and the editors load by name.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Measures baked assets straight from the files, without going through the engine. PNG sizes come
// from the header bytes, sound length and rate from the Ogg pages, and animation timing from the
// frame count and the JSON beside the frames. The tests compare these with fixed tables of names,
// sizes and durations, and the last one walks the layout JSON to collect the picture names it
// uses. Readers return an empty result for an absent or malformed file, so a test must check that
// before using the value.
const fs::path kRoot = BB_ASSET_DIR;

// A file that cannot be opened gives an empty vector and no error, so callers notice it through
// their own length checks.
std::vector<unsigned char> readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Size {
  uint32_t w = 0, h = 0;
};

// The bytes are widened before shifting because a byte of 0x80 or more shifted by 24 would not fit
// a signed int. The bytes 00 00 04 38 give 4 * 256 + 56 = 1080.
uint32_t be32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The pixel size from a PNG's header, or nothing when the file is missing or is not a PNG.
std::optional<Size> pngSize(const fs::path& p) {
  auto bytes = readAll(p);
  static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The length test comes first and keeps the later reads in bounds: 8 signature bytes, 8 for the
  // chunk's length and type, then 4 each for width and height make 24. Pixel data is not decoded,
  // so damage after the header goes unnoticed here.
  if (bytes.size() < 24 || !std::equal(kSig, kSig + 8, bytes.begin())) return std::nullopt;
  return Size{be32(&bytes[16]), be32(&bytes[20])};
}

fs::path picture(const std::string& name) { return kRoot / "Images" / (name + ".png"); }

// Pads to three digits, so 7 becomes "007", the form the numbered SA_UI pictures use.
std::string three(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

// Pictures the shell's screens and windows are laid out with, and their pixel sizes.
const std::vector<std::pair<std::string, Size>> kShellPictures = {
    {"UI/White", {16, 16}},          {"UI/Window", {300, 300}},          {"UI/Window_Header", {600, 150}},
    {"UI/Button_Green", {360, 150}}, {"UI/Button_Blue", {360, 150}},     {"UI/Button_Pink", {360, 150}},
    {"UI/Button_Orange", {360, 150}}, {"UI/Button_Purple", {360, 150}},  {"UI/Button_Yellow", {360, 150}},
    {"UI/Button_Circle_Blue", {170, 170}}, {"UI/Button_Circle_Pink", {170, 170}},
    {"UI/Button_Circle_Green", {170, 170}}, {"UI/Button_Circle_White", {170, 170}},
    {"UI/Slider_Track", {600, 56}},  {"UI/Slider_Fill", {600, 56}},      {"UI/Slider_Knob", {110, 110}},
    {"UI/Dropdown_Box", {600, 110}}, {"UI/Dropdown_List", {600, 300}},   {"UI/Dropdown_Highlight", {600, 100}},
    {"UI/Bar_Back", {800, 70}},      {"UI/Bar_Fill", {800, 70}},
    {"Main/Background", {1080, 1920}}, {"Main/Stock", {1000, 520}},      {"Main/Logo_Larkvane", {700, 300}},
    {"Main/STAR_L", {110, 110}},     {"Main/STAR_M", {80, 80}},          {"Main/STAR_S", {56, 56}},
    {"Loading/Scene", {1080, 1920}}, {"Loading/Avatar", {1080, 1920}},   {"Loading/Studio", {1080, 1920}},
    {"Loading/Item1", {360, 360}},   {"Loading/Item2", {360, 360}},      {"Loading/Item3", {360, 360}},
    {"UI/TrashArea", {320, 320}},
};

// Each name is looked up as "UI/Icon_" plus the name. Only the width is held to 110.
const char* const kIcons[] = {"Close", "Menu",  "Settings", "Tutorial", "MoreApps", "Exit",      "Reset",
                              "SaveLoad", "Play", "Music",  "Sound",    "Language", "Star",      "Heart",
                              "Back",  "Check", "ArrowDown", "Review",  "Privacy"};

TEST(AssetsUi, ShellPicturesExistAtTheirSizes) {
  for (const auto& [name, size] : kShellPictures) {
    auto got = pngSize(picture(name));
    // Stops the test here, because the next lines dereference the optional.
    ASSERT_TRUE(got) << name;
    EXPECT_EQ(got->w, size.w) << name;
    EXPECT_EQ(got->h, size.h) << name;
  }
  for (const char* icon : kIcons) {
    auto got = pngSize(picture(std::string("UI/Icon_") + icon));
    ASSERT_TRUE(got) << icon;
    EXPECT_EQ(got->w, 110u) << icon;
  }
}

TEST(AssetsUi, MenuHasATitlePerLanguageAndFiveApps) {
  for (int lang = 0; lang < 14; ++lang) EXPECT_TRUE(pngSize(picture("Main/Title_" + std::to_string(lang)))) << lang;
  for (int app = 1; app <= 5; ++app) {
    EXPECT_TRUE(pngSize(picture("Main/Banner" + std::to_string(app)))) << app;
    EXPECT_TRUE(pngSize(picture("Main/AppIcon" + std::to_string(app)))) << app;
  }
}

TEST(AssetsUi, EveryNumberedPictureTheEditorsNameExists) {
  // The numbering has gaps, so the wanted numbers are gathered explicitly: 44 tabs, 11 single
  // pictures and 8 playback options, 63 in all.
  std::set<int> numbers;
  for (int i = 0; i <= 43; ++i) numbers.insert(i);  // avatar tabs 0..27, scene tabs 28..43
  for (int i : {45, 46, 49, 50, 51, 52, 65, 66, 93, 98, 99}) numbers.insert(i);
  for (int i = 147; i <= 154; ++i) numbers.insert(i);  // studio playback options
  for (int n : numbers) EXPECT_TRUE(pngSize(picture("SA_UI/" + three(n)))) << three(n);
  // Tabs in a row must share one size so that the row lines up.
  auto tab = pngSize(picture("SA_UI/000"));
  ASSERT_TRUE(tab);
  // Widths are compared with tab 000 across both the avatar and scene tabs; heights are left free.
  for (int n = 1; n <= 43; ++n) {
    auto other = pngSize(picture("SA_UI/" + three(n)));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->w, tab->w) << three(n);
  }
}

TEST(AssetsUi, TutorialPagesExistForEveryMode) {
  // Pages count from 1, so mode A needs A1 to A7. They lie in their own folder beside Images,
  // which is why picture() is not used.
  const std::pair<char, int> modes[] = {{'A', 7}, {'B', 10}, {'C', 7}};
  for (auto [letter, pages] : modes)
    for (int page = 1; page <= pages; ++page) {
      std::string name = std::string(1, letter) + std::to_string(page);
      EXPECT_TRUE(pngSize(kRoot / "Tutorial" / (name + ".png"))) << name;
    }
}

// The two limits bound the length of one pass through the frames, in seconds.
struct AnimCase {
  const char* path;
  bool loop;
  double minSeconds, maxSeconds;
};

TEST(AssetsUi, AnimationsHaveContiguousFramesAndTheirTiming) {
  const AnimCase cases[] = {{"ImagesAni/Intro/Logo", false, 2.0, 3.0}, {"ImagesAni/UI/TrashArea", true, 0.5, 3.0}};
  for (const auto& c : cases) {
    fs::path dir = kRoot / c.path;
    std::ifstream in(dir / "anim.json");
    ASSERT_TRUE(in) << c.path;
    auto meta = nlohmann::json::parse(in);
    EXPECT_EQ(meta.at("loop").get<bool>(), c.loop) << c.path;
    double fps = meta.at("fps").get<double>();
    // The frame rate divides the frame count below, so zero has to end the test first.
    ASSERT_GT(fps, 0) << c.path;
    int frames = 0;
    std::optional<Size> first;
    // Counts upwards from 0 and stops at the first number without a readable PNG, so the result is
    // the length of the unbroken run.
    while (auto s = pngSize(dir / (std::to_string(frames) + ".png"))) {
      if (!first) first = s;
      EXPECT_EQ(s->w, first->w) << c.path << " frame " << frames;
      ++frames;
    }
    int pngs = 0;
    // Counts PNG files whatever their names. With 0, 1 and 3 present the run above is 2 but this
    // gives 3, which exposes the gap.
    for (const auto& e : fs::directory_iterator(dir)) pngs += e.path().extension() == ".png";
    EXPECT_EQ(frames, pngs) << c.path << ": frames must be numbered 0..n-1 without gaps";
    // An empty folder fails here too, since zero frames last 0 seconds. At 24 fps, 60 frames last
    // 2.5 seconds, inside the logo's limits.
    EXPECT_GE(frames / fps, c.minSeconds) << c.path;
    EXPECT_LE(frames / fps, c.maxSeconds) << c.path;
  }
}

// Reads what a player needs to know from an Ogg Vorbis file: its channel count, rate and length.
struct VorbisInfo {
  int channels = 0;
  uint32_t rate = 0;
  double seconds = 0;
};

std::optional<VorbisInfo> vorbisInfo(const fs::path& p) {
  auto b = readAll(p);
  // The smallest acceptable start is a 27-byte page header, one segment table entry and the
  // 30-byte Vorbis identification packet, 58 bytes together.
  if (b.size() < 58 || std::string(b.begin(), b.begin() + 4) != "OggS") return std::nullopt;
  size_t segments = b[26];
  // The first packet follows the segment table, whose length is byte 26; with one segment it
  // starts at byte 28.
  size_t packet = 27 + segments;
  if (packet + 16 > b.size() || b[packet] != 1 || std::string(b.begin() + packet + 1, b.begin() + packet + 7) != "vorbis")
    return std::nullopt;
  VorbisInfo info;
  info.channels = b[packet + 11];
  // Ogg and Vorbis store numbers lowest byte first, the reverse of PNG, so be32 cannot be used.
  // 44100 is stored as 44 AC 00 00 in hex.
  info.rate = uint32_t(b[packet + 12]) | uint32_t(b[packet + 13]) << 8 | uint32_t(b[packet + 14]) << 16 |
              uint32_t(b[packet + 15]) << 24;
  // The last page's granule position is the number of samples in the stream.
  uint64_t granule = 0;
  // Hops from page to page. Every step advances at least 27 bytes, so the loop ends, and a tail
  // shorter than a page header is ignored.
  for (size_t i = 0; i + 27 <= b.size();) {
    if (std::string(b.begin() + i, b.begin() + i + 4) != "OggS") return std::nullopt;
    uint64_t g = 0;
    // The position fills bytes 6 to 13 of the page, lowest first, so it is assembled from the top
    // byte down.
    for (int k = 7; k >= 0; --k) g = (g << 8) | b[i + 6 + k];
    granule = g;
    size_t n = b[i + 26], body = 0;
    if (i + 27 + n > b.size()) return std::nullopt;
    // The table entries add up to the body's length: entries 255 and 10 give 265, so the next page
    // starts 27 + 2 + 265 = 294 bytes on.
    for (size_t k = 0; k < n; ++k) body += b[i + 27 + k];
    i += 27 + n + body;
  }
  if (info.rate == 0) return std::nullopt;
  // 1,323,000 samples at 44100 per second make 30 seconds, the lower limit for music.
  info.seconds = double(granule) / info.rate;
  return info;
}

TEST(AssetsUi, SoundsAreOggVorbisOfTheRightLength) {
  const std::pair<const char*, std::pair<double, double>> clips[] = {
      {"Sounds/Click", {0.02, 1.0}},  {"Sounds/Play", {0.2, 2.0}},    {"Sounds/Delete", {0.1, 1.5}},
      {"Sounds/Warning", {0.1, 1.5}}, {"Sounds/Camera", {0.1, 1.5}},  {"Music/Main", {30, 120}},
      {"Music/Scene", {30, 120}},     {"Music/Avatar", {30, 120}}};
  for (const auto& [name, range] : clips) {
    auto info = vorbisInfo(kRoot / (std::string(name) + ".ogg"));
    ASSERT_TRUE(info) << name << " is not an Ogg Vorbis file";
    EXPECT_EQ(info->rate, 44100u) << name;
    EXPECT_GE(info->channels, 1) << name;
    EXPECT_GE(info->seconds, range.first) << name;
    EXPECT_LE(info->seconds, range.second) << name;
  }
}

// Every interface picture a screen layout names must have been baked.
TEST(AssetsUi, LayoutsNameOnlyBakedInterfacePictures) {
  const fs::path folders[] = {kRoot / "Screens", kRoot / "Prefab"};
  std::set<std::string> missing;
  int checked = 0;
  // A lambda cannot name itself, so it receives itself as an argument. The return type is spelled
  // out because the recursive call needs it before it could be deduced.
  auto visit = [&](auto&& self, const nlohmann::json& j) -> void {
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "picture" && it->is_string()) {
          std::string name = it->get<std::string>();
          for (const char* mine : {"UI/", "Main/", "Loading/", "SA_UI/"}) {
            // Matches at position 0 only, so "SA_UI/000" does not count as a "UI/" name. Names
            // outside these four folders are neither counted nor checked.
            if (name.rfind(mine, 0) == 0) {
              ++checked;
              if (!fs::exists(picture(name))) missing.insert(name);
            }
          }
        } else {
          self(self, *it);
        }
      }
    } else if (j.is_array()) {
      for (const auto& e : j) self(self, e);
    }
  };
  for (const auto& folder : folders) {
    if (!fs::is_directory(folder)) continue;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
      if (e.path().extension() != ".json") continue;
      std::ifstream in(e.path());
      // With exceptions turned off, malformed JSON yields a discarded value, which is neither
      // object nor array, so the visit adds nothing for it.
      visit(visit, nlohmann::json::parse(in, nullptr, false));
    }
  }
  // Without a single name to check the test reports itself as skipped instead of passing on no
  // evidence.
  if (checked == 0) GTEST_SKIP() << "no layouts baked yet";
  // The message is built only on failure; the set has already sorted the names and dropped
  // repeats.
  EXPECT_TRUE(missing.empty()) << [&] {
    std::string s = "missing:";
    for (const auto& m : missing) s += " " + m;
    return s;
  }();
}

}  // namespace
