// The text catalogue read from the baked tree: every text in every language is there and shaped
// like the English, the English is the app's own wording where screens depend on it, the
// languages keep their numbers, and the fallbacks never fail.
#include "base/Utf8.h"
#include "core/Texts.h"
#include "engine/AssetStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace bb {

using core::Texts;

namespace {

// GoogleTest builds a new fixture for each test, so the catalogue is loaded afresh each time. A
// failed ASSERT in SetUp keeps the test body from running, so the tests can take a loaded
// catalogue for granted.
class TextsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(texts.load(assets)); }
    engine::AssetStore assets{BB_ASSET_DIR};
    Texts texts;
};

// Counts without overlap, since the search goes on behind each match: three line breaks in a row
// hold "\n\n" once. The part must not be empty, or the search would find the same place for ever.
std::size_t count(std::string_view s, std::string_view part) {
    std::size_t n = 0;
    for (auto at = s.find(part); at != std::string_view::npos; at = s.find(part, at + part.size())) ++n;
    return n;
}

/// The slots a text fills at run time, sorted: "{0}", "{count}" and printf conversions ("%d",
/// "%1$s"); "%%" is a plain percent sign and no slot.
std::vector<std::string> placeholders(std::string_view text) {
    // Static, because building the regex is costly and this runs for each text in each language.
    // The first alternative takes braces with or without a name; the second takes a printf
    // conversion with optional position, flags, width and precision, so "%1$s" is matched whole.
    static const std::regex slot(R"(\{[A-Za-z0-9_]*\}|%[0-9]*\$?[-+ #0]*[0-9]*(\.[0-9]+)?[sdifuxXc])");
    std::vector<std::string> found;
    // The regex iterator works on std::string iterators and refers to the text while it runs, so
    // the copy has to outlive the loop.
    std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), slot); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    // Sorting lets a translation put its slots in another order: "{1} {0}" matches "{0} {1}".
    // Repeats are kept, so a slot used twice in English has to appear twice in the translation.
    std::sort(found.begin(), found.end());
    return found;
}

// Language 0 is the measure for the others. It goes through the loop as well, where the
// comparisons hold trivially but the UTF-8 check still counts.
TEST_F(TextsTest, EveryIdentifierInEveryLanguageIsShapedLikeTheEnglish) {
    const std::vector<std::string> ids = texts.identifiers();
    ASSERT_FALSE(ids.empty());
    for (const std::string& id : ids) {
        const std::string_view english = texts.get(id, 0);
        SCOPED_TRACE(id + " = \"" + std::string(english) + "\"");
        EXPECT_FALSE(english.empty());
        const bool bracketed = english.starts_with("[");
        // "[ Delete ]" is both bracketed and spaced, "[Change Color]" is bracketed only.
        const bool spaced = english.starts_with("[ ");
        for (int language = 0; language < texts.languageCount(); ++language) {
            SCOPED_TRACE(std::string(texts.code(language)));
            // Asked before get, because get answers with a fallback instead of failing, and an
            // English fallback would pass the shape checks below. Being an ASSERT, it ends the
            // whole test at the first text that is absent.
            ASSERT_TRUE(texts.has(id, language));
            const std::string_view words = texts.get(id, language);
            SCOPED_TRACE("\"" + std::string(words) + "\"");
            EXPECT_FALSE(words.empty());
            EXPECT_TRUE(utf8::valid(words));
            EXPECT_EQ(placeholders(words), placeholders(english));
            // Paragraphs and single breaks both: a message window lays its lines out by them.
            EXPECT_EQ(count(words, "\n\n"), count(english, "\n\n"));
            // Needed beside the count of "\n\n": "a\n\nb\nc" gives 1 and 3, and a translation that
            // turned its last break into a space would still give 1 for the paragraphs but 2 here.
            EXPECT_EQ(count(words, "\n"), count(english, "\n"));
            // Tutorial titles keep the brackets of the English, with or without inner spaces.
            if (bracketed) {
                EXPECT_TRUE(words.starts_with(spaced ? "[ " : "[") && words.ends_with(spaced ? " ]" : "]"));
                // Catches a space on one side of an unspaced title: "[Farbe ]" passes the line
                // above but fails here.
                EXPECT_EQ(words.starts_with("[ ") || words.ends_with(" ]"), spaced);
            }
        }
    }
}

// Reads each language's file directly and compares its keys with the catalogue's identifiers. The
// binary search relies on identifiers() returning them sorted, and the file has to be a flat
// object whose top-level keys are the identifiers.
TEST_F(TextsTest, NoLanguageHasTextsTheEnglishLacks) {
    const std::vector<std::string> ids = texts.identifiers();
    for (int language = 1; language < texts.languageCount(); ++language) {
        auto json = assets.readJson("Texts/" + std::string(texts.code(language)));
        ASSERT_TRUE(json) << texts.code(language);
        for (auto& [id, words] : json->items())
            EXPECT_TRUE(std::binary_search(ids.begin(), ids.end(), id)) << texts.code(language) << ": " << id;
    }
}

TEST_F(TextsTest, TheEnglishIsTheAppsOwnWording) {
    struct Case {
        const char* id;
        std::string_view english;
    } cases[] = {
        {"menu.reset", "Reset"},
        {"menu.saveLoad", "Save / Load"},
        {"menu.setting", "Setting"},
        {"menu.tutorial", "Tutorial"},
        {"menu.moreGames", "More Games"},
        {"menu.leaveGame", "Main Menu"},
        {"shell.privacyPolicy", "Privacy Policy"},
        {"windows.moreApps.playNow", "Play Now"},
        {"windows.review.text",
         "Thank you for enjoying 'Bubble Bloom'!\n\nIf you like the game, please write us a review. It helps us make it "
         "even more fun."},
        {"avatar.info.resetQuestion", "Any unsaved data will be deleted.\n\nDo you want to reset?"},
        {"avatar.info.exitQuestion", "Any unsaved data will be deleted.\n\nDo you want to go back to the menu?"},
        {"avatar.info.saveQuestion", "Return to Decorate Background.\n\nDo you want to save the current Avatar?"},
        {"avatar.info.saved", "Avatar Saved."},
        {"avatar.info.deleted", "Avatar Deleted."},
        {"avatar.info.save", "Save"},
        {"avatar.info.delete", "Delete"},
        {"avatar.info.notSaved", "The Avatar could not be saved.\n\nPlease try again."},
        {"tutorial.avatar.page1.title", "[ Category and Item ]"},
        {"tutorial.avatar.page1.text1", "You can scroll left and right to see more categories."},
        {"tutorial.avatar.page1.text2", "You can scroll up and down to see more items."},
        {"tutorial.avatar.page2.title", "[ Scroll Initialization ]"},
        {"tutorial.avatar.page2.text1",
         "Tap the currently selected category button again to return to original location."},
        {"tutorial.avatar.page3.title", "[ Decorate Background ]"},
        // The trailing space is how the app has always shown it.
        {"tutorial.avatar.page3.text1", "Save or delete current Avatar and go to Decorate Background. "},
        {"tutorial.avatar.page3.text2",
         "If you wish to use the current Avatar in Decorate Background, the Avatar must be saved."},
        // Unlike the other titles this one has no spaces inside its brackets, as the app shows it.
        {"tutorial.avatar.page4.title", "[Change Color]"},
        {"tutorial.avatar.page4.text1", "You can change all or parts of Skin, Eyes, and Hair."},
        {"tutorial.avatar.page4.text2", "You can change Top, Bottoms, and Hat."},
        {"tutorial.avatar.page5.title", "[ Delete ]"},
        {"tutorial.avatar.page5.text1", "Select the item category you wish to delete."},
        // The button is named by its caption ("avatar.info.delete"), so the child finds the same word.
        {"tutorial.avatar.page5.text2",
         "Tap Delete button to delete.\n\nSome categories such as eyebrows, eyes, or the face cannot be deleted."},
        {"tutorial.avatar.page6.title", "[ Mirror ]"},
        {"tutorial.avatar.page6.text1",
         "If you select an item with the mirror button on, it will be displayed in left and right reversed state."},
        {"tutorial.avatar.page7.title", "[ Layer Switch ]"},
        {"tutorial.avatar.page7.text1",
         "Layer button will be activated when Eyebrow, Hair extension, Earrings, and Glasses categories are "
         "selected."},
        {"tutorial.avatar.page7.text2", "Ex) It's possible to place the earrings over or under the bangs."},
    };
    for (const Case& c : cases) {
        // An unknown identifier comes back from get as its own name, so this separates a text that
        // is gone from one whose wording changed.
        EXPECT_TRUE(texts.has(c.id, 0)) << c.id;
        // An exact comparison: trailing spaces and line breaks count, so trimming the texts on
        // loading would fail here.
        EXPECT_EQ(texts.get(c.id, 0), c.english) << c.id;
    }
}

TEST_F(TextsTest, TheLanguagesKeepTheirNumbersAndNames) {
    // The number is the stored setting: a language may be added at the end, never renumbered.
    const std::pair<std::string_view, std::string_view> expected[] = {
        {"en", "English"}, {"ja", "日本語"},    {"ko", "한국어"},     {"zh-Hans", "简体中文"}, {"zh-Hant", "繁體中文"},
        {"fr", "Français"}, {"de", "Deutsch"}, {"es", "Español"}, {"pt", "Português"},    {"ru", "Русский"},
        {"th", "ไทย"},      {"vi", "Tiếng Việt"}, {"it", "Italiano"}, {"id", "Bahasa Indonesia"},
    };
    // At least, not exactly: a language added at the end passes, while one inserted earlier shifts
    // the numbers behind it and fails in the loop.
    ASSERT_GE(texts.languageCount(), static_cast<int>(std::size(expected)));
    for (int n = 0; n < static_cast<int>(std::size(expected)); ++n) {
        EXPECT_EQ(texts.code(n), expected[n].first);
        // Each language gives its own name in its own script, so a file stored under another
        // language's number shows up here even if the code is right.
        EXPECT_EQ(texts.get("language.name", n), expected[n].second);
    }
    // The number just past the last language gives an empty code instead of reading beyond the
    // list.
    EXPECT_EQ(texts.code(texts.languageCount()), "");
}

// For Chinese the script decides, and without one the region does: "zh-CN" gives 3, "zh-TW" and
// "zh_HK" give 4, and bare "zh" gives 0. Underscores and other letter case are accepted. "in" is
// the older code for Indonesian, so it gives 13 like "id". "cn" is a region and no language, so it
// ends at English like "nl" and the empty tag.
TEST_F(TextsTest, DeviceTagsChooseTheFirstLaunchLanguage) {
    struct Case {
        const char* tag;
        int language;
    } cases[] = {
        {"en-US", 0}, {"ja-JP", 1}, {"ko", 2}, {"zh-Hans", 3}, {"zh-Hans-CN", 3}, {"zh-CN", 3},
        {"zh-Hant", 4}, {"zh-TW", 4}, {"zh_HK", 4}, {"zh", 0}, {"fr-CA", 5}, {"de", 6}, {"es-MX", 7},
        {"pt-BR", 8}, {"ru", 9}, {"th", 10}, {"vi", 11}, {"it", 12}, {"id", 13}, {"in", 13}, {"nl", 0}, {"", 0},
        {"ZH-hant-tw", 4}, {"cn", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(texts.languageForDeviceTag(c.tag), c.language) << c.tag;
}

TEST_F(TextsTest, LanguagesFallBackToEnglishAndUnknownNamesShowThemselves) {
    EXPECT_EQ(texts.get("menu.reset", 6), "Zurücksetzen");
    EXPECT_EQ(texts.get("menu.setting", 2), "설정");
    // A stored setting may hold a number outside the list; below zero, just past the end and far
    // past it all have to give the English.
    for (int outside : {-1, texts.languageCount(), 99}) EXPECT_EQ(texts.get("menu.setting", outside), "Setting");
    EXPECT_EQ(texts.get("no.such.text", 3), "no.such.text");
    EXPECT_FALSE(texts.has("no.such.text", 0));
    // The identifier exists but -1 is no language: has does not fall back the way get does.
    EXPECT_FALSE(texts.has("menu.reset", -1));
}

// A plain TEST, because the fixture's SetUp demands that loading succeeds. It also needs a suite
// name of its own, as GoogleTest does not allow TEST and TEST_F to share one.
TEST(Texts, AMissingTreeIsRefused) {
    engine::AssetStore assets(::testing::TempDir() + "/no-such-tree");
    Texts texts;
    EXPECT_FALSE(texts.load(assets));
    // After a failed load the object can still be asked: the name stands in for the text, and a
    // tag that gives 1 with the catalogue loaded gives 0.
    EXPECT_EQ(texts.get("menu.reset", 0), "menu.reset");
    EXPECT_EQ(texts.languageForDeviceTag("ja-JP"), 0);
}

} // namespace
} // namespace bb
