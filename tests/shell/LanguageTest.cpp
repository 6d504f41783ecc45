// The language rule: the device language picks the first launch's language; the store keeps it.
// (The tag table itself is checked with the texts, in tests/core.)
#include "support/AppFixture.h"

namespace bb::testing {
namespace {

// Boots the menu with a device language tag and checks the language number, the title image that
// goes with it and the other values a new install starts with. A second boot within one test
// stands for a restart on the same store, so it reads back what was flushed before it.
class FirstLaunch : public AppFixture {};

TEST_F(FirstLaunch, KoreanDeviceShowsKoreanTitleAndTexts) {
    boot({.screen = "02.Main", .languageTag = "ko-KR"});
    EXPECT_EQ(global().GetLanguage(), 2);
    EXPECT_TRUE(app().visible("GO_Title2"));
    EXPECT_FALSE(app().visible("GO_Title0"));
    EXPECT_EQ(app().textOf("Txt_Privacy"), std::optional<std::string>("개인정보 처리방침"));
}

// A bare "zh" is not matched to a Chinese language: it ends at 0, the same number and title as
// English.
TEST_F(FirstLaunch, ChineseWithoutScriptStartsInEnglish) {
    boot({.screen = "02.Main", .languageTag = "zh"});
    EXPECT_EQ(global().GetLanguage(), 0);
    EXPECT_TRUE(app().visible("GO_Title0"));
}

TEST_F(FirstLaunch, TheStoredLanguageWinsOverTheDeviceAfterwards) {
    boot({.screen = "02.Main", .languageTag = "fr-FR"});
    EXPECT_EQ(global().GetLanguage(), 5);
    global().SetLanguage(9);
    // SetLanguage alone does not flush, so without this call the 9 would not be sure to survive
    // the next boot. There it has to win over both the German tag and the 1 passed as language.
    global().FlushPrefs();
    boot({.screen = "02.Main", .languageTag = "de-DE", .language = 1});
    EXPECT_EQ(global().GetLanguage(), 9);
    EXPECT_TRUE(app().visible("GO_Title9"));
}

TEST_F(FirstLaunch, DefaultsOfAFreshInstall) {
    boot({.screen = "02.Main"});
    const Singleton& s = global();
    EXPECT_FLOAT_EQ(s.GetMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(s.GetSoundVolume(), 1.0f);
    EXPECT_TRUE(s.GetSTutorial());
    EXPECT_TRUE(s.GetATutorial());
    EXPECT_TRUE(s.GetMTutorial());
    EXPECT_TRUE(s.GetMovieFade());
    EXPECT_FALSE(s.GetMoviePage());
    EXPECT_EQ(s.GetMovieAuto(), 0);
    EXPECT_EQ(s.GetLarkvaneAds(), 0);
    EXPECT_EQ(s.GetAvatarEdit(), -1);
    EXPECT_EQ(s.GetMaxAvatarCount(), 20);
    EXPECT_EQ(s.GetMaxItemCount(), 100);
    EXPECT_EQ(s.GetMaxFrameCount(), 30);
    EXPECT_EQ(s.GetSceneSaveMax(), 1000);
}

TEST_F(FirstLaunch, SettersMarkedAtOnceFlushRightAway) {
    boot({.screen = "02.Main"});
    auto& prefs = platform().prefs();
    // Counted from here, so that flushes made while booting do not matter.
    int before = prefs.flushCount();
    global().SetMusicVolume(0.5f);
    global().SetSoundVolume(0.5f);
    global().SetLanguage(3);
    EXPECT_EQ(prefs.flushCount(), before);
    global().SetSTutorial(false);
    global().SetMovieAuto(2);
    // One flush for each of the last two setters; the three before them added none.
    EXPECT_EQ(prefs.flushCount(), before + 2);
    boot({.screen = "02.Main"});
    EXPECT_FALSE(global().GetSTutorial());
    EXPECT_EQ(global().GetMovieAuto(), 2);
    EXPECT_EQ(global().GetLanguage(), 3);  // saved along with the flush
}

} // namespace
} // namespace bb::testing
