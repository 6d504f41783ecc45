// The scene editor's message window: questions whose answer runs only once the window has
// closed, Cancel and the back key, the notices' texts and sounds.
#include "scene/SceneFixture.h"

namespace bb::testing {
namespace {

using namespace scene;
using namespace composition;

// Each test boots the editor, raises a message by tapping a control or by calling the controller
// behind info(), and reads the outcome from the window's buttons, the model's lists and the logged
// sounds. Closing takes time: answer() taps a button and advances half a second, so a test that
// looks at the moment in between taps the button itself and advances the clock in smaller steps.
class SceneInfoTest : public SceneFixture {};

TEST_F(SceneInfoTest, CancelLeavesTheSceneAndAcceptResetsItOnceTheWindowHasShrunk) {
    openScene();
    addItems(kEtc, 2);
    struct Case {
        const char* name;
        bool accept;
        bool back;  // answered with the back key
    };
    // The cases share one scene and its two items, so accept has to come last: it empties the
    // list, and a case after it would no longer find the two items expected while the window
    // shrinks.
    const Case cases[] = {{"cancel", false, false}, {"back key", false, true}, {"accept", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tap("OnClickMenu");
        tap("OnClickInit");
        ASSERT_TRUE(app().visible("GO_WindowInfo"));
        EXPECT_TRUE(global().windowOpen(core::Window::Info));
        EXPECT_TRUE(app().visible("GO_WindowInfo/GO_ButtonAccept"));
        EXPECT_TRUE(app().visible("GO_WindowInfo/GO_ButtonCancel"));
        EXPECT_FALSE(app().visible("GO_WindowInfo/GO_ButtonOkay"));
        if (c.back) app().back();
        else tap(c.accept ? "GO_WindowInfo/GO_ButtonAccept" : "GO_WindowInfo/GO_ButtonCancel");
        // The half second that answer() would wait is split in two here, 0.2 and then 0.3, so that
        // the first stop falls while the window still counts as open.
        app().advance(0.2);
        // Still shrinking: nothing has happened yet.
        EXPECT_TRUE(global().windowOpen(core::Window::Info));
        EXPECT_EQ(model().objects(kEtc).size(), 2u);
        app().advance(0.3);
        EXPECT_FALSE(global().windowOpen(core::Window::Info));
        EXPECT_FALSE(app().visible("GO_WindowInfo"));
        EXPECT_EQ(model().objects(kEtc).size(), c.accept ? 0u : 2u);
        // The pending question is dropped whichever way the window was answered, so a cancelled
        // one cannot be run by a later closing.
        EXPECT_EQ(info().question(), std::nullopt);
    }
}

TEST_F(SceneInfoTest, TheBackKeyCancelsAConfirmationAndTheActionNeverRuns) {
    openScene();
    addItems(kFont, 2);
    // Delete asks about the category on show, and the editor opens on the avatars, so the letters
    // have to be chosen first.
    tap("OnClickCategory(7)");
    tap("OnClickDelete");
    EXPECT_EQ(info().shownText(), "Are you sure you want to delete all the letters?");
    app().back();
    app().advance(0.5);
    EXPECT_FALSE(app().visible("GO_WindowInfo"));
    EXPECT_EQ(model().objects(kFont).size(), 2u);
    // The next confirmation accepted runs its own action once.
    tap("OnClickDelete");
    answer("GO_ButtonDeleteAllItems");
    EXPECT_TRUE(model().objects(kFont).empty());
    // A letter placed after the deletion has to outlive another second; if the accepted action
    // were kept and run again, this one would vanish too.
    addItems(kFont, 1);
    app().advance(1);
    EXPECT_EQ(model().objects(kFont).size(), 1u);
}

TEST_F(SceneInfoTest, NoticesShowTheirTextSoundAndOneButton) {
    openScene();
    struct Case {
        const char* name;
        std::function<void(scene::SInfoController&)> show;
        const char* text;
        const char* sound;  // empty: none
    };
    // Each row carries its own call, because the notices take different arguments. The limits
    // passed in, 100 and 20, have to reappear in the text.
    const Case cases[] = {
        {"item limit", [](scene::SInfoController& w) { w.itemLimit(100); }, "You can place up to 100 items of this kind at once.", "warning"},
        {"avatar limit", [](scene::SInfoController& w) { w.avatarLimit(20); }, "You can place up to 20 avatars at once.",
         "warning"},
        {"avatar copied", [](scene::SInfoController& w) { w.avatarCopied(true); }, "The avatar was copied successfully.", ""},
        {"copy refused", [](scene::SInfoController& w) { w.avatarCopied(false); },
         "There is no available storage space to save the copied file.", "warning"},
        {"scene list error", [](scene::SInfoController& w) { w.sceneListError(); },
         "There either is no background file or it is corrupted.", "warning"},
        {"no permission", [](scene::SInfoController& w) { w.failPermission(); },
         "Failed to create the image.\n\nPlease check permissions of the app and try again.", "warning"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The log keeps growing over the cases, so both counts are taken afresh before each notice
        // and compared as differences.
        const int warnings = logCount("sound warning");
        const int clicks = logCount("sound click");
        c.show(info());
        app().frames(1);
        EXPECT_EQ(info().shownText(), c.text);
        EXPECT_EQ(logCount("sound warning"), warnings + (std::string(c.sound) == "warning" ? 1 : 0));
        // Checked before the button is tapped, so a click counted here could come only from the
        // notice itself.
        EXPECT_EQ(logCount("sound click"), clicks);
        EXPECT_TRUE(app().visible("GO_WindowInfo/GO_ButtonOkay"));
        EXPECT_FALSE(app().visible("GO_WindowInfo/GO_ButtonCancel"));
        answer("GO_ButtonOkay");
        EXPECT_FALSE(app().visible("GO_WindowInfo"));
    }
}

TEST_F(SceneInfoTest, AcceptingTheAvatarEditorStopsTheMusicBeforeLeaving) {
    openScene();
    // Without music playing at this point, the stop counted below would prove nothing.
    ASSERT_TRUE(global().musicPlaying());
    info().avatarAddQuestion();
    app().frames(1);
    EXPECT_EQ(info().shownText(),
              "Would you like to add the Avatar?\n\n※ Current data you haven't saved will be deleted.");
    const int stops = logCount("music stop");
    tap("GO_WindowInfo/GO_ButtonAvatarAdd");
    // The stop has to be logged by the time the tap returns, while the scene is still the current
    // screen; the change to the avatar screen is waited for only afterwards.
    EXPECT_EQ(logCount("music stop"), stops + 1);
    EXPECT_EQ(screen(), "04.Scene");
    EXPECT_TRUE(waitForScreen("05.Avatar"));
    EXPECT_EQ(global().destination(), core::Destination::Avatar);
}

} // namespace
} // namespace bb::testing
