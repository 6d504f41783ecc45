// Every text in every language, laid out in the box of the label that shows it on a phone
// (1080 x 1920) and a tablet (1536 x 2048): the letters stay inside the box, no line breaks
// inside a word, and no text is drawn smaller than its label allows: a label shrinks to its floor
// at most, the tutorial books' texts not at all, and a title field's hint fits its field whole.
#include "support/AppFixture.h"

#include "base/Utf8.h"
#include "core/Texts.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "platform/LineBreaks.h"
#include "tutorial/AvatarTutorialPages.h"
#include "tutorial/MTutorialPages.h"
#include "tutorial/SceneTutorialPages.h"
#include "tutorial/TutorialController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace bb::testing {

using core::Singleton;
using core::Texts;

namespace {

/// Which label shows a text: identifiers starting with `prefix` (and ending with `suffix`) on
/// `screen`'s label `label`. Where a mode's own window is not built yet, the same window of
/// another mode stands for it.
struct Shown {
    const char* prefix;
    const char* suffix;
    const char* screen;
    const char* label;
    /// For a label of a list's row: the row's template, made below the node `parent` names.
    const char* row = nullptr;
    const char* parent = nullptr;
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
    {"windows.setting.language", "", "04.Scene", "Txt_Label"},
    {"windows.parents.open", "", "04.Scene", "Txt_Parents"},
    {"windows.parents.open", "", "04.Scene", "Txt_ParentsTitle"},
    {"windows.parents.hold", "", "04.Scene", "Txt_ParentsHold"},
    {"windows.parents.backupAll", "", "04.Scene", "Txt_Backup"},
    {"windows.parents.restoreFrom", "", "04.Scene", "Txt_Restore"},
    {"windows.parents.copies", "", "04.Scene", "Txt_RestoreCopies"},
    {"windows.parents.onlyNew", "", "04.Scene", "Txt_RestoreOnlyNew"},
    {"windows.parents.working", "", "04.Scene", "Txt_ParentsInfo"},
    {"windows.parents.saved", "", "04.Scene", "Txt_ParentsInfo"},
    {"windows.parents.failed", "", "04.Scene", "Txt_ParentsInfo"},
    {"windows.parents.choose", "", "04.Scene", "Txt_ParentsInfo"},
    {"windows.parents.restored", "", "04.Scene", "Txt_ParentsInfo"},
    {"windows.parents.notRestored", "", "04.Scene", "Txt_ParentsInfo"},
    {"windows.parents.refused", "", "04.Scene", "Txt_ParentsInfo"},
    {"windows.parents.again", "", "04.Scene", "Txt_ParentsInfo"},
    {"windows.parents.unavailable", "", "04.Scene", "Txt_ParentsInfo"},
    {"shell.privacyPolicy", "", "02.Main", "Txt_Privacy"},
    {"windows.review.text", "", "02.Main", "Txt_ReviewText"},
    {"shell.draft.scene", "", "02.Main", "Txt_DraftText"},
    {"shell.draft.avatar", "", "02.Main", "Txt_DraftText"},
    {"shell.draft.yes", "", "02.Main", "Txt_DraftYes"},
    {"shell.draft.no", "", "02.Main", "Txt_DraftNo"},
    {"windows.moreApps.playNow", "", "04.Scene", "Txt_Button1"},
    {"windows.moreApps.app", "", "04.Scene", "Txt_Title1"},
    {"avatar.info.save", "", "05.Avatar", "Txt_SaveAvatar"},
    {"avatar.info.delete", "", "05.Avatar", "Txt_DeleteAvatar"},
    {"avatar.info.dontSave", "", "05.Avatar", "Txt_DeleteAvatar"},
    {"avatar.info.", "Question", "05.Avatar", "Txt_Info"},
    {"avatar.info.", "ed", "05.Avatar", "Txt_Info"},
    // The books' own texts are laid out page by page by the books' test below.
    {"tutorial.", ".title", "05.Avatar", "Txt_Title"},
    {"scene.info.", "", "04.Scene", "Txt_Info"},
    {"capture.", "", "04.Scene", "Txt_Info"},
    {"studio.info.", "", "06.Studio", "Txt_Info"},
    {"capture.recording", "", "04.Scene", "Txt_Recording"},
    {"capture.", "", "06.Studio", "Txt_Info"},
    {"capture.recording", "", "06.Studio", "Txt_Recording"},
    {"studio.frameLength.", "", "06.Studio", "Txt_Length", "Prefab/Scroll_Frame", "GO_FrameContent"},
    {"capture.share", "", "04.Scene", "Txt_ShareFile"},
    {"capture.share", "", "06.Studio", "Txt_ShareFile"},
    {"studio.export.question", "", "06.Studio", "Txt_Info"},
    {"studio.export.gif", "", "06.Studio", "Txt_ExportGif"},
    {"studio.export.video", "", "06.Studio", "Txt_ExportVideo"},
};

/// A hint shown by an untitled title field: `field` in a row made from `row` under `parent`, or
/// the field itself below `parent` when there is no row.
struct Hint {
    const char* id;
    const char* screen;
    const char* parent;
    const char* row;
};

const Hint kHints[] = {
    {"scene.titleHint", "04.Scene", "SR_SaveLoad/Content", "Prefab/Scroll_Scene"},
    {"studio.titleHint", "06.Studio", "GO_Content", "Prefab/Scroll_Movie"},
    {"studio.titleHint", "06.Studio", "GO_WindowEdit", nullptr},
};

bool shows(const Shown& s, std::string_view id) {
    if (!id.starts_with(s.prefix) || !id.ends_with(s.suffix)) return false;
    std::string_view prefix(s.prefix);
    // A group prefix or a suffix is enough of a match: "avatar.info." with "Question" accepts
    // whatever stands between them.
    if (prefix.back() == '.' || *s.suffix) return true;
    // A whole identifier, or one of a numbered set ("windows.moreApps.app1" ...).
    std::string_view rest = id.substr(prefix.size());
    // An empty rest passes, so "menu.reset" matches itself, and "windows.moreApps.app1" leaves "1"
    // and passes. A rest with a letter is refused, which keeps a longer identifier from being
    // taken for the shorter one.
    return std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Gives one element per code point, so that a line's start from the layout can be used as an index
// into the text.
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
    // Hiragana and katakana, ideographs with their extension A, full-width forms and CJK
    // punctuation. Hangul syllables are outside these ranges, so Korean lines are held to the word
    // boundaries.
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x3000 && c <= 0x303F);
}

/// The first line that starts inside a word, if any.
std::optional<std::string> breakInsideAWord(const std::string& text, const platform::TextLayout& layout) {
    std::u32string all = decode(text);
    auto words = platform::wordBoundaries(all);
    for (std::size_t i = 1; i < layout.lines.size(); ++i) {
        std::size_t at = layout.lines[i].start;
        // A start at either end of the text or just after a newline or space cannot split a word.
        // The bounds tests come first to protect the reads of all[at - 1] and all[at].
        if (at == 0 || at >= all.size() || all[at - 1] == U'\n' || all[at - 1] == U' ') continue;
        // Both neighbours must be CJK; a break between an ideograph and a Latin letter still has
        // to be a word boundary.
        if (isCjk(all[at - 1]) && isCjk(all[at])) continue;
        // The binary search relies on wordBoundaries() giving sorted positions.
        if (!std::binary_search(words.begin(), words.end(), at))
            return encode(layout.lines[i - 1].text) + " / " + encode(layout.lines[i].text);
    }
    return std::nullopt;
}

/// The box of the letters' ink in a picture (alpha above a quarter), or nullopt for none.
std::optional<RectI> ink(const Picture& p) {
    // The extremes start inside out, so the first inked pixel sets all four, and r stays -1 if
    // there is none.
    int l = p.width, t = p.height, r = -1, b = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.pixel(x, y)[3] > 64) {
                l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
            }
    if (r < 0) return std::nullopt;
    // r and b are the last inked column and row, hence the + 1: ink from column 3 to 5 is 3 wide.
    return RectI{l, t, r - l + 1, b - t + 1};
}

engine::Node* findPathAnywhere(engine::Engine& e, std::string_view path) {
    const std::string_view first = path.substr(0, path.find('/'));
    for (engine::Node* layer : e.layers()) {
        engine::Node* found = nullptr;
        layer->visit([&](engine::Node& n) {
            if (found || n.name() != first) return;
            found = first.size() == path.size() ? &n : n.findPath(path.substr(first.size() + 1));
        });
        if (found) return found;
    }
    return nullptr;
}

engine::Node* findAnywhere(engine::Engine& e, std::string_view name) {
    for (engine::Node* layer : e.layers()) {
        engine::Node* found = nullptr;
        layer->visit([&](engine::Node& n) {
            // The visitor returns nothing and cannot end the walk, so testing found keeps the
            // first match. Nodes of that name without a Text are passed over.
            if (!found && n.name() == name && n.get<engine::Text>()) found = &n;
        });
        if (found) return found;
    }
    return nullptr;
}

/// The texts of a tutorial book's pages, which the book lays out itself.
bool isBookText(std::string_view id) { return id.starts_with("tutorial.") && id.find(".text") != std::string_view::npos; }

/// Checks one laid-out text: it fits at no less than `smallest` pixels, breaks between words,
/// and its letters lie inside the box where the label draws them.
void checkLaidOut(platform::TextRasterizer& rasterizer, const engine::Text& label, const std::string& words,
                  float pixelScale, float smallest) {
    const engine::TextFit fit = label.fit();
    const platform::TextBox box = engine::TextCache::pixelBox(label.style(), fit, pixelScale);
    platform::TextLayout laid = engine::TextCache::layout(rasterizer, words, label.style(), fit, pixelScale);
    if (laid.empty()) return;
    EXPECT_TRUE(laid.fits && !laid.wordBroken) << "\"" << words << "\" does not fit " << box.width << " x " << box.height
                                              << " px";
    EXPECT_GE(laid.size, std::floor(smallest)) << "\"" << words << "\" is shrunk to " << laid.size << " px";
    if (auto bad = breakInsideAWord(words, laid)) ADD_FAILURE() << "breaks inside a word: " << *bad;
    // The letters where the label draws them: aligned in the box, centred vertically.
    auto pictures = rasterizer.rasterize(laid, engine::TextCache::pixelStyle(label.style(), pixelScale));
    auto drawn = ink(pictures.outline.empty() ? pictures.fill : pictures.outline);
    if (!drawn) return;
    int x0 = 0;
    if (label.alignment() == platform::TextAlign::Center) x0 = (box.width - laid.width) / 2;
    if (label.alignment() == platform::TextAlign::Right) x0 = box.width - laid.width;
    int y0 = (box.height - laid.height) / 2;
    EXPECT_GE(x0 + drawn->x, -1);
    EXPECT_GE(y0 + drawn->y, -1);
    EXPECT_LE(x0 + drawn->x + drawn->w, box.width + 1);
    EXPECT_LE(y0 + drawn->y + drawn->h, box.height + 1);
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
                engine::Node* node = nullptr;
                if (row.row) {
                    engine::Node* parent = findPathAnywhere(engine(), row.parent);
                    ASSERT_TRUE(parent) << screenName << " has no " << row.parent;
                    node = engine().screens().instantiate(row.row, *parent).find(row.label);
                } else {
                    node = findAnywhere(engine(), row.label);
                }
                ASSERT_TRUE(node) << screenName << " has no label " << row.label;
                const engine::Text& label = *node->get<engine::Text>();
                const float pixelScale = engine().mapping().scale() * std::abs(node->restingWorldScale().y);
                for (const std::string& id : ids) {
                    if (!shows(row, id)) continue;
                    ++boxesOf[id];
                    for (int language = 0; language < texts.languageCount(); ++language) {
                        std::string words(texts.get(id, language));
                        SCOPED_TRACE(id + " in " + std::string(texts.code(language)) + " on " + screenName + "/" +
                                     row.label + " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
                        ++checked;
                        // A label shrinks to its floor before it wraps, and no further.
                        checkLaidOut(rasterizer, label, words, pixelScale,
                                     label.fontSize() * pixelScale * engine::kTextFloorFraction);
                    }
                }
            }
            // A hint fits its field whole, never cut to end in "…", in every language.
            for (const Hint& hint : kHints) {
                if (std::string_view(hint.screen) != screenName) continue;
                engine::Node* parent = findPathAnywhere(engine(), hint.parent);
                ASSERT_TRUE(parent) << screenName << " has no " << hint.parent;
                engine::Node* node = hint.row ? engine().screens().instantiate(hint.row, *parent).find("IF_Title")
                                              : parent->find("IF_Title");
                ASSERT_TRUE(node && node->get<engine::TextInput>()) << hint.parent << " has no title field";
                const engine::TextInput& field = *node->get<engine::TextInput>();
                const float pixelScale = engine().mapping().scale() * std::abs(node->restingWorldScale().y);
                ASSERT_GT(pixelScale, 0);
                ++boxesOf[hint.id];
                for (int language = 0; language < texts.languageCount(); ++language) {
                    std::string words(texts.get(hint.id, language));
                    SCOPED_TRACE(std::string(hint.id) + " in " + std::string(texts.code(language)) + " in " + hint.parent +
                                 " at " + std::to_string(size.w) + "x" + std::to_string(size.h));
                    platform::TextLayout laid =
                        engine::TextCache::layout(rasterizer, words, field.style(), field.fit(), pixelScale);
                    ++checked;
                    EXPECT_TRUE(laid.fits && !laid.ellipsized) << "\"" << words << "\" does not fit its field";
                }
            }
        }
    }
    // Every text has a label to be checked in.
    for (const std::string& id : texts.identifiers())
        if (!isBookText(id)) {
            EXPECT_GT(boxesOf[id], 0) << id << " is shown by no label of the table";
        }
    EXPECT_GT(checked, 2000);
}

TEST_F(TextFit, EveryTutorialPageShowsItsTextsAtTheBooksOneSizeInEveryLanguage) {
    Texts& texts = Texts::shared();
    struct Book {
        const char* screen;
        std::span<const tutorial::TutorialPage> pages;
    };
    const Book books[] = {{"05.Avatar", tutorial::kAvatarPages}, {"04.Scene", tutorial::kScenePages},
                          {"06.Studio", tutorial::kStudioPages}};
    // Page 9 of the scene book names where captures go, by store and Android version.
    struct Device {
        int market, sdk;
    };
    const Device devices[] = {{0, 28}, {0, 29}, {2, 0}};
    std::map<std::string, int> shown;
    for (auto [w, h] : {std::pair{1080, 1920}, std::pair{1536, 2048}}) {
        for (const Book& book : books) {
            boot({.screen = book.screen, .width = w, .height = h});
            app().frames(2);
            engine::Node* window = nullptr;
            for (engine::Node* layer : engine().layers())
                layer->visit([&](engine::Node& n) {
                    if (!window && n.get<tutorial::TutorialController>()) window = &n;
                });
            ASSERT_TRUE(window) << book.screen << " has no tutorial book";
            tutorial::TutorialController& tutorial = *window->get<tutorial::TutorialController>();
            // The page's two texts, as the window lays them out.
            engine::Text* const text1 = window->find("Txt_Tutorial1")->get<engine::Text>();
            engine::Text* const text2 = window->find("Txt_Tutorial2")->get<engine::Text>();
            ASSERT_TRUE(text1 && text2);
            platform::TextRasterizer& rasterizer = platform().text();
            for (int language = 0; language < texts.languageCount(); ++language) {
                global().setLanguage(language);
                for (int page = 1; page <= static_cast<int>(book.pages.size()); ++page) {
                    for (const Device& d : devices) {
                        Singleton::instance->setMarket(d.market);
                        global().setAndroidSdk(d.sdk);
                        tutorial.showPage(page);
                        SCOPED_TRACE(std::string(book.screen) + " page " + std::to_string(page) + " in " +
                                     std::string(texts.code(language)) + " at " + std::to_string(w) + "x" +
                                     std::to_string(h) + ": " + text1->text() + " / " + text2->text());
                        EXPECT_TRUE(tutorial.arrangeTexts()) << "the texts do not fit the page at the book's size";
                        for (engine::Text* label : {text1, text2}) {
                            if (label->text().empty()) continue;
                            const float pixelScale =
                                engine().mapping().scale() * std::abs(label->node().restingWorldScale().y);
                            checkLaidOut(rasterizer, *label, label->text(), pixelScale, tutorial::kTextSize * pixelScale);
                        }
                        const auto& p = book.pages[static_cast<std::size_t>(page - 1)];
                        ++shown[std::string(p.text1)];
                        if (!p.text2.empty()) ++shown[std::string(p.text2)];
                        if (page == tutorial::kScenePageCaptures && book.pages.data() == tutorial::kScenePages)
                            ++shown[tutorial::captureText(d.market, d.sdk)];
                    }
                }
            }
        }
    }
    for (const std::string& id : texts.identifiers())
        if (isBookText(id)) {
            EXPECT_GT(shown[id], 0) << id << " is on no page of the books";
        }
}

} // namespace
} // namespace bb::testing
