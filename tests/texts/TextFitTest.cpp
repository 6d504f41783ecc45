// Every text in every language, laid out in the box of the label that shows it on a phone
// (1080 x 1920) and a tablet (1536 x 2048): the letters stay inside the box and no line breaks
// inside a word.
#include "support/AppFixture.h"

#include "base/Utf8.h"
#include "core/Texts.h"
#include "engine/Text.h"
#include "platform/LineBreaks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace bb::testing {
namespace {

/// Which label shows a text: identifiers starting with `prefix` (and ending with `suffix`) on
/// `screen`'s label `label`. Where a mode's own window is not built yet, the same window of
/// another mode stands for it.
struct Shown {
    const char* prefix;
    const char* suffix;
    const char* screen;
    const char* label;
};

const Shown kShown[] = {
    {"menu.reset", "", "04.Scene", "Txt_Init"},
    {"menu.reset", "", "05.Avatar", "Txt_Init"},
    {"menu.saveLoad", "", "04.Scene", "Txt_SaveLoad"},
    {"menu.setting", "", "04.Scene", "Txt_Settings"},
    {"menu.setting", "", "05.Avatar", "Txt_Settings"},
    {"menu.setting", "", "06.Studio", "Txt_Settings"},
    {"menu.tutorial", "", "04.Scene", "Txt_Tutorial"},
    {"menu.tutorial", "", "05.Avatar", "Txt_Tutorial"},
    {"menu.moreGames", "", "04.Scene", "Txt_MoreApps"},
    {"menu.moreGames", "", "06.Studio", "Txt_MoreApps"},
    {"menu.leaveGame", "", "04.Scene", "Txt_Exit"},
    {"menu.leaveGame", "", "06.Studio", "Txt_Exit"},
    {"language.name", "", "04.Scene", "Label"},
    {"shell.privacyPolicy", "", "02.Main", "Txt_Privacy"},
    {"windows.review.text", "", "02.Main", "Txt_ReviewText"},
    {"windows.moreApps.playNow", "", "04.Scene", "Txt_Button1"},
    {"windows.moreApps.app", "", "04.Scene", "Txt_Title1"},
    {"avatar.info.save", "", "05.Avatar", "Txt_SaveAvatar"},
    {"avatar.info.delete", "", "05.Avatar", "Txt_DeleteAvatar"},
    {"avatar.info.dontSave", "", "05.Avatar", "Txt_DeleteAvatar"},
    {"avatar.info.", "Question", "05.Avatar", "Txt_Info"},
    {"avatar.info.", "ed", "05.Avatar", "Txt_Info"},
    {"tutorial.", ".title", "05.Avatar", "Txt_Title"},
    {"tutorial.", ".text1", "05.Avatar", "Txt_Tutorial1"},
    {"tutorial.", ".text2", "05.Avatar", "Txt_Tutorial2"},
    {"tutorial.scene.page9.text2.", "", "05.Avatar", "Txt_Tutorial2"},
    {"scene.info.", "", "04.Scene", "Txt_Info"},
    {"capture.", "", "04.Scene", "Txt_Info"},
    {"studio.info.", "", "06.Studio", "Txt_Info"},
    {"capture.recording", "", "04.Scene", "Txt_Recording"},
    {"capture.", "", "06.Studio", "Txt_Info"},
    {"capture.recording", "", "06.Studio", "Txt_Recording"},
};

bool shows(const Shown& s, std::string_view id) {
    if (!id.starts_with(s.prefix) || !id.ends_with(s.suffix)) return false;
    std::string_view prefix(s.prefix);
    if (prefix.back() == '.' || *s.suffix) return true;
    // A whole identifier, or one of a numbered set ("windows.moreApps.app1" ...).
    std::string_view rest = id.substr(prefix.size());
    return std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::u32string decode(std::string_view s) {
    auto v = utf8::decode(s);
    return {v.begin(), v.end()};
}

std::string encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) utf8::append(out, c);
    return out;
}

/// Chinese and Japanese break between any two of their characters (but for the punctuation rules).
bool isCjk(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

/// The first line that starts inside a word, if any.
std::optional<std::string> breakInsideAWord(const std::string& text, const platform::TextLayout& layout) {
    std::u32string all = decode(text);
    auto words = platform::wordBoundaries(all);
    for (std::size_t i = 1; i < layout.lines.size(); ++i) {
        std::size_t at = layout.lines[i].start;
        if (at == 0 || at >= all.size() || all[at - 1] == U'\n' || all[at - 1] == U' ') continue;
        if (isCjk(all[at - 1]) && isCjk(all[at])) continue;
        if (!std::binary_search(words.begin(), words.end(), at))
            return encode(layout.lines[i - 1].text) + " / " + encode(layout.lines[i].text);
    }
    return std::nullopt;
}

/// The box of the letters' ink in a picture (alpha above a quarter), or nullopt for none.
std::optional<RectI> ink(const Picture& p) {
    int l = p.width, t = p.height, r = -1, b = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.pixel(x, y)[3] > 64) {
                l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
            }
    if (r < 0) return std::nullopt;
    return RectI{l, t, r - l + 1, b - t + 1};
}

engine::Node* findAnywhere(engine::Engine& e, std::string_view name) {
    for (engine::Node* layer : e.layers()) {
        engine::Node* found = nullptr;
        layer->visit([&](engine::Node& n) {
            if (!found && n.name() == name && n.get<engine::Text>()) found = &n;
        });
        if (found) return found;
    }
    return nullptr;
}

class TextFit : public AppFixture {};

TEST_F(TextFit, EveryTextInEveryLanguageStaysInsideItsLabelAndBreaksBetweenWords) {
    Texts& texts = Texts::shared();
    struct Size {
        int w, h;
    };
    int checked = 0;
    std::map<std::string, int> boxesOf;
    for (Size size : {Size{1080, 1920}, Size{1536, 2048}}) {
        for (const char* screenName : {"02.Main", "04.Scene", "05.Avatar", "06.Studio"}) {
            boot({.screen = screenName, .width = size.w, .height = size.h});
            app().frames(2);
            platform::TextRasterizer& rasterizer = platform().text();
            const std::vector<std::string> ids = texts.identifiers();
            for (const Shown& row : kShown) {
                if (std::string_view(row.screen) != screenName) continue;
                engine::Node* node = findAnywhere(engine(), row.label);
                ASSERT_TRUE(node) << screenName << " has no label " << row.label;
                const engine::Text& label = *node->get<engine::Text>();
                const float pixelScale = engine().mapping().scale() * std::abs(node->restingWorldScale().y);
                const engine::TextFit fit = label.fit();
                const platform::TextBox box = engine::TextCache::pixelBox(label.style(), fit, pixelScale);
                for (const std::string& id : ids) {
                    if (!shows(row, id)) continue;
                    ++boxesOf[id];
                    for (int language = 0; language < texts.languageCount(); ++language) {
                        std::string words(texts.get(id, language));
                        SCOPED_TRACE(id + " in " + std::string(texts.code(language)) + " on " + screenName + "/" +
                                     row.label + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
                        platform::TextLayout laid =
                            engine::TextCache::layout(rasterizer, words, label.style(), fit, pixelScale);
                        ++checked;
                        if (laid.empty()) continue;
                        EXPECT_TRUE(laid.fits && !laid.wordBroken) << "\"" << words << "\" does not fit " << box.width
                                                                  << " x " << box.height << " px";
                        if (auto bad = breakInsideAWord(words, laid)) ADD_FAILURE() << "breaks inside a word: " << *bad;
                        // The letters where the label draws them: aligned in the box, centred
                        // vertically.
                        auto pictures = rasterizer.rasterize(laid, engine::TextCache::pixelStyle(label.style(), pixelScale));
                        auto drawn = ink(pictures.outline.empty() ? pictures.fill : pictures.outline);
                        if (!drawn) continue;
                        int x0 = 0;
                        if (label.alignment() == platform::TextAlign::Center) x0 = (box.width - laid.width) / 2;
                        if (label.alignment() == platform::TextAlign::Right) x0 = box.width - laid.width;
                        int y0 = (box.height - laid.height) / 2;
                        EXPECT_GE(x0 + drawn->x, -1);
                        EXPECT_GE(y0 + drawn->y, -1);
                        EXPECT_LE(x0 + drawn->x + drawn->w, box.width + 1);
                        EXPECT_LE(y0 + drawn->y + drawn->h, box.height + 1);
                    }
                }
            }
        }
    }
    // Every text has a label to be checked in.
    for (const std::string& id : texts.identifiers())
        EXPECT_GT(boxesOf[id], 0) << id << " is shown by no label of the table";
    EXPECT_GT(checked, 2000);
}

} // namespace
} // namespace bb::testing
