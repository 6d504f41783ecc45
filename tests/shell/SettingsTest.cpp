// The settings window of the modes: volumes that act at once and are saved when it closes.
#include "support/AppFixture.h"

#include "engine/Dropdown.h"
#include "engine/ScrollView.h"
#include "engine/Slider.h"

namespace bb::testing {
namespace {

class Settings : public AppFixture {
protected:
    void openSettings() {
        tap("OnClickMenu");
        tap("OnClickSetting");
        app().advance(0.4);
        ASSERT_TRUE(app().visible("GO_WindowSetting"));
        ASSERT_TRUE(global().windowOpen(core::Window::Setting));
    }
    engine::Slider& slider(const char* name) {
        return *engine().screens().activeScreen()->find(name)->get<engine::Slider>();
    }
    platform::Audio& audio() { return platform().audio(); }
};

TEST_F(Settings, MusicAtZeroLeavesEffectsAudibleAndTheReverse) {
    boot({.screen = "04.Scene"});
    openSettings();
    EXPECT_FLOAT_EQ(slider("S_MusicVolume").value(), 1.0f);

    // The drag is long enough to end at exactly 0. The music slider moves only the music volume;
    // the music keeps playing silently and the master volume stays at 1.
    ASSERT_TRUE(app().drag("S_MusicVolume", -700, 0).ok());
    EXPECT_FLOAT_EQ(slider("S_MusicVolume").value(), 0.0f);
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio().masterVolume(), 1.0f);
    EXPECT_TRUE(audio().musicPlaying());

    ASSERT_TRUE(app().drag("S_MusicVolume", 700, 0).ok());
    ASSERT_TRUE(app().drag("S_SoundVolume", -700, 0).ok());
    // The sound slider acts on the master volume, and the music volume set just before stays at 1.
    EXPECT_FLOAT_EQ(audio().masterVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio().musicVolume(), 1.0f);
    EXPECT_TRUE(audio().musicPlaying());
}

TEST_F(Settings, VolumesAreSavedWhenTheWindowClosesAndComeBackAfterARestart) {
    boot({.screen = "04.Scene"});
    openSettings();
    int flushes = platform().prefs().flushCount();
    ASSERT_TRUE(app().drag("S_MusicVolume", -700, 0).ok());
    EXPECT_EQ(platform().prefs().flushCount(), flushes);  // written, not yet saved
    tap("GO_WindowSetting/OnClickClose");
    EXPECT_EQ(platform().prefs().flushCount(), flushes + 1);
    app().advance(0.5);
    EXPECT_FALSE(app().visible("GO_WindowSetting"));
    EXPECT_FALSE(global().windowOpen(core::Window::Setting));

    boot({.screen = "04.Scene"});
    EXPECT_FLOAT_EQ(global().musicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(audio().musicVolume(), 0.0f);
    openSettings();
    EXPECT_FLOAT_EQ(slider("S_MusicVolume").value(), 0.0f);
}

TEST_F(Settings, BackKeyClosesTheWindowAndReturnsItAtFullSizeNextTime) {
    boot({.screen = "04.Scene"});
    openSettings();
    app().back();
    app().advance(0.6);
    EXPECT_FALSE(app().visible("GO_WindowSetting"));
    EXPECT_EQ(screen(), "04.Scene");  // the screen itself ignored the key
    openSettings();
    app().advance(0.3);
    // Searched inside the settings window, because other windows can have a GO_Window of their
    // own.
    auto* window = engine().screens().activeScreen()->find("GO_WindowSetting")->find("GO_Window");
    // By now 0.7 seconds have passed since reopening (0.4 in openSettings and 0.3 here), so a
    // scale left over from closing would show as something other than 1.
    EXPECT_FLOAT_EQ(window->scale().x, 1.0f);
}

// The open language list is the front-most thing on the screen, so the back key closes the list
// alone, as it would any pop-up list; the next press closes the window.
TEST_F(Settings, BackKeyClosesAnOpenLanguageListBeforeTheWindow) {
    boot({.screen = "04.Scene"});
    openSettings();
    auto* list = engine().screens().activeScreen()->find("D_Language")->get<engine::Dropdown>();
    tap("D_Language");
    ASSERT_TRUE(list->isOpen());
    app().back();
    app().advance(0.6);
    EXPECT_FALSE(list->isOpen());
    EXPECT_TRUE(app().visible("GO_WindowSetting"));
    EXPECT_TRUE(global().windowOpen(core::Window::Setting));
    app().back();
    app().advance(0.6);
    EXPECT_FALSE(app().visible("GO_WindowSetting"));
    EXPECT_EQ(screen(), "04.Scene");
}

// The language list opens inside the window, clear of its header and close button, and says that
// it scrolls: fewer rows than languages, with a scroll bar whose thumb follows the list.
TEST_F(Settings, TheLanguageListOpensInsideTheWindowWithAScrollBar) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{768, 1024}}) {
        boot({.screen = "04.Scene", .language = 9, .width = w, .height = h});
        openSettings();
        EXPECT_EQ(app().textOf("Txt_Label"), std::optional<std::string>("Язык"));
        auto* list = engine().screens().activeScreen()->find("D_Language")->get<engine::Dropdown>();
        tap("D_Language");
        ASSERT_TRUE(list->isOpen());
        engine::Node& panel = *list->listNode()->find("Panel");
        const engine::CanvasRect window = engine().screens().activeScreen()->find("GO_WindowSetting")->find("GO_Window")->worldRect();
        const engine::CanvasRect room = engine().screens().activeScreen()->find("RT_ListArea")->worldRect();
        const engine::CanvasRect close = engine().screens().activeScreen()->find("GO_WindowSetting")->find("Btn_Close")->worldRect();
        const engine::CanvasRect shown = panel.worldRect();
        EXPECT_GE(shown.bottom, room.bottom - 0.5f);
        EXPECT_LE(shown.top(), room.top() + 0.5f);
        EXPECT_TRUE(window.intersect(shown) == shown);
        EXPECT_FALSE(shown.overlaps(close));
        EXPECT_GE(list->shownRows(), 4);
        EXPECT_LT(list->shownRows(), 14);
        engine::Node* thumb = panel.find("ScrollThumb");
        ASSERT_NE(thumb, nullptr);
        // The chosen language is in view, so the thumb has left the top; at the top it is there.
        const float before = thumb->worldRect().top();
        panel.find("Viewport")->get<engine::ScrollView>()->setVerticalNormalizedPosition(1);
        EXPECT_GT(thumb->worldRect().top(), before);
        EXPECT_NEAR(thumb->worldRect().top(), panel.find("ScrollTrack")->worldRect().top(), 0.5f);
    }
}

TEST_F(Settings, LanguageChangesNoOpenTextAndShowsInTheMenuNextTime) {
    boot({.screen = "04.Scene"});
    openSettings();
    auto* list = engine().screens().activeScreen()->find("D_Language")->get<engine::Dropdown>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->value(), 0);
    list->setValue(1);  // as a pick in the list does
    EXPECT_EQ(global().language(), 1);
    EXPECT_EQ(app().textOf("Txt_Settings"), std::optional<std::string>());  // the menu is closed
    tap("GO_WindowSetting/OnClickClose");
    app().advance(0.5);
    tap("OnClickMenu");
    EXPECT_EQ(app().textOf("Txt_Settings"), std::optional<std::string>("設定"));
    EXPECT_EQ(app().textOf("Txt_Exit"), std::optional<std::string>("メニューへ"));

    tap("OnClickMoreApps");
    app().advance(0.4);
    EXPECT_EQ(app().textOf("Txt_Title1"), std::optional<std::string>("ポケットペットサロン"));
    EXPECT_EQ(app().textOf("Txt_Button5"), std::optional<std::string>("今すぐプレイ"));
}

TEST_F(Settings, MoreAppsOpensTheStorePageOfTheChosenApp) {
    boot({.screen = "06.Studio", .market = 0});
    // The studio's tutorial opens by itself on the first visit.
    tap("GO_WindowTutorial/OnClickClose");
    app().advance(0.6);
    tap("OnClickMenu");
    tap("OnClickMoreApps");
    app().advance(0.4);
    EXPECT_TRUE(global().windowOpen(core::Window::MoreApps));
    tap("OnClickAd(3)");
    EXPECT_EQ(logCount("url https://play.google.com/store/apps/details?id=com.larkvane.tinytownbuilder"), 1);
    app().back();
    app().advance(0.6);
    EXPECT_FALSE(global().windowOpen(core::Window::MoreApps));
    EXPECT_EQ(screen(), "06.Studio");
}

} // namespace
} // namespace bb::testing
