// The avatar editor's texts: the English is the app's own wording to the byte, and every
// language has a well-formed variant that breaks its lines like the English does.
#include "avatar/AvatarTexts.h"
#include "base/Utf8.h"
#include "tutorial/AvatarTutorialPages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bb {
namespace {

std::size_t count(std::string_view s, std::string_view part) {
    std::size_t n = 0;
    for (auto at = s.find(part); at != std::string_view::npos; at = s.find(part, at + part.size())) ++n;
    return n;
}

struct Case {
    std::string name;
    const Localized& text;
    std::string_view english;
    bool title = false;
};

TEST(AvatarTexts, EveryLanguageIsWellFormedAndTheEnglishIsExact) {
    std::vector<Case> cases = {
        {"kResetQuestion", texts::kResetQuestion, "Any unsaved data will be deleted.\n\nDo you want to reset?"},
        {"kExitQuestion", texts::kExitQuestion, "Any unsaved data will be deleted.\n\nDo you want to exit the game?"},
        {"kSaveQuestion", texts::kSaveQuestion,
         "Return to Decorate Background.\n\nDo you want to save the current Avatar?"},
        {"kAvatarSaved", texts::kAvatarSaved, "Avatar Saved."},
        {"kAvatarDeleted", texts::kAvatarDeleted, "Avatar Deleted."},
        {"kSave", texts::kSave, "Save"},
        {"kDelete", texts::kDelete, "Delete"},
        {"kAvatarNotSaved", texts::kAvatarNotSaved, "The Avatar could not be saved.\n\nPlease try again."},
    };
    // Title, first and second text of each tutorial page; an empty second text must stay empty
    // in every language, or the page would show a stray line.
    constexpr std::string_view pages[7][3] = {
        {"[ Category and Item ]", "You can scroll left and right to see more categories.",
         "You can scroll up and down to see more items."},
        {"[ Scroll Initialization ]",
         "Tap the currently selected category button again to return to original location.", ""},
        {"[ Decorate Background ]", "Save or delete current Avatar and go to Decorate Background. ",
         "If you wish to use the current Avatar in Decorate Background, the Avatar must be saved."},
        {"[Change Color]", "You can change all or parts of Skin, Eyes, and Hair.",
         "You can change Top, Bottoms, and Hat."},
        {"[ Delete ]", "Select the item category you wish to delete.",
         "Tap Delete button to delete.\n\nSome categories such as eyebrows, eyes, or the face cannot be deleted."},
        {"[ Mirror ]",
         "If you select an item with the mirror button on, it will be displayed in left and right reversed state.",
         ""},
        {"[ Layer Switch ]",
         "Layer button will be activated when Eyebrow, Hair extension, Earrings, and Glasses categories are "
         "selected.",
         "Ex) It's possible to place the earrings over or under the bangs."},
    };
    for (int p = 0; p < 7; ++p) {
        const tutorial::TutorialPage& page = tutorial::kAvatarPages[p];
        std::string at = "page " + std::to_string(p + 1);
        cases.push_back({at + " title", page.title, pages[p][0], true});
        cases.push_back({at + " text1", page.text1, pages[p][1]});
        cases.push_back({at + " text2", page.text2, pages[p][2]});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text.variants[kEnglish], c.english);
        bool spaced = c.english.starts_with("[ ");
        for (int language = 0; language < kLanguageCount; ++language) {
            std::string_view v = c.text.variants[language];
            SCOPED_TRACE("language " + std::to_string(language) + ": " + std::string(v));
            if (c.english.empty()) {
                EXPECT_TRUE(v.empty());
                continue;
            }
            EXPECT_FALSE(v.empty());
            EXPECT_TRUE(utf8::valid(v));
            EXPECT_EQ(count(v, "\n\n"), count(c.english, "\n\n"));
            EXPECT_EQ(count(v, "\n"), count(c.english, "\n"));
            if (c.title) {
                EXPECT_TRUE(v.starts_with(spaced ? "[ " : "[") && v.ends_with(spaced ? " ]" : "]"));
                EXPECT_EQ(v.starts_with("[ ") || v.ends_with(" ]"), spaced);
            }
        }
    }
}

} // namespace
} // namespace bb
