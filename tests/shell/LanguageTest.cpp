// The language rule: the device language picks the first launch's language; the store keeps it.
// (The tag table itself is checked with the texts, in tests/core.)
#include "support/AppFixture.h"

namespace bb::testing {

using core::Singleton;

namespace {

// Boots the main screen with a given device tag and checks the language index, the title object
// shown and the stored settings. A test that calls boot a second time plays a restart: what was
// flushed before it has to come back, while the new boot options must not displace it. Title
// objects end in the language index, so index 2 goes with GO_Title2.
class FirstLaunch : public AppFixture {};

TEST_F(FirstLaunch, KoreanDeviceShowsKoreanTitleAndTexts) {
    boot({.screen = "02.Main", .languageTag = "ko-KR"});
    EXPECT_EQ(global().language(), 2);
    EXPECT_TRUE(app().visible("GO_Title2"));
    // Checked as well because showing the right title is not enough: the one for index 0 must be
    // hidden.
    EXPECT_FALSE(app().visible("GO_Title0"));
    EXPECT_EQ(app().textOf("Txt_Privacy"), std::optional<std::string>("개인정보 처리방침"));
}

// A bare "zh" names neither Simplified nor Traditional script, so index 0 is expected.
TEST_F(FirstLaunch, ChineseWithoutScriptStartsInEnglish) {
    boot({.screen = "02.Main", .languageTag = "zh"});
    EXPECT_EQ(global().language(), 0);
    EXPECT_TRUE(app().visible("GO_Title0"));
}

TEST_F(FirstLaunch, TheStoredLanguageWinsOverTheDeviceAfterwards) {
    boot({.screen = "02.Main", .languageTag = "fr-FR"});
    EXPECT_EQ(global().language(), 5);
    global().setLanguage(9);
    // setLanguage does not flush by itself, so the write is forced out before the restart.
    global().flushPrefs();
    // Neither the German tag nor the option value 1 may replace the stored 9.
    boot({.screen = "02.Main", .languageTag = "de-DE", .language = 1});
    EXPECT_EQ(global().language(), 9);
    EXPECT_TRUE(app().visible("GO_Title9"));
}

TEST_F(FirstLaunch, DefaultsOfAFreshInstall) {
    boot({.screen = "02.Main"});
    const Singleton& s = global();
    EXPECT_FLOAT_EQ(s.musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(s.soundVolume(), 1.0f);
    EXPECT_TRUE(s.tutorialPending(core::Book::Scene));
    EXPECT_TRUE(s.tutorialPending(core::Book::Avatar));
    EXPECT_TRUE(s.tutorialPending(core::Book::Studio));
    EXPECT_TRUE(s.movieFade());
    EXPECT_FALSE(s.moviePage());
    EXPECT_EQ(s.movieAuto(), 0);
    EXPECT_EQ(s.larkvaneAds(), 0);
    EXPECT_EQ(s.handOver().avatar, -1);
    EXPECT_EQ(s.maxAvatarCount(), 20);
    EXPECT_EQ(s.maxItemCount(), 100);
    EXPECT_EQ(s.maxFrameCount(), 30);
    EXPECT_EQ(s.sceneSaveMax(), 1000);
}

TEST_F(FirstLaunch, SettersMarkedAtOnceFlushRightAway) {
    boot({.screen = "02.Main"});
    auto& prefs = platform().prefs();
    // Taken after boot, so flushes during start-up do not count.
    int before = prefs.flushCount();
    global().setMusicVolume(0.5f);
    global().setSoundVolume(0.5f);
    global().setLanguage(3);
    EXPECT_EQ(prefs.flushCount(), before);
    global().setTutorialPending(core::Book::Scene, false);
    global().setMovieAuto(2);
    // One flush for each of the two setters above.
    EXPECT_EQ(prefs.flushCount(), before + 2);
    boot({.screen = "02.Main"});
    EXPECT_FALSE(global().tutorialPending(core::Book::Scene));
    EXPECT_EQ(global().movieAuto(), 2);
    EXPECT_EQ(global().language(), 3);  // saved along with the flush
}

} // namespace
} // namespace bb::testing
