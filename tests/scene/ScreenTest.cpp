// The scene editor's own controls: the bottom bar and its collapse toggle, categories,
// delete-all, reset, full-screen mode and the back key, the studio rule.
#include "scene/SceneFixture.h"

#include "base/Base64.h"
#include "base/Png.h"
#include "capture/SceneCapture.h"
#include "core/records/RecordCodec.h"
#include "engine/ScrollView.h"

#include <fstream>

namespace bb::testing {
namespace {

using namespace scene;
using namespace composition;

// The tests tap the editor's controls on the booted app and compare its state (bar, mode, menu,
// chosen category) with what the screen shows. Many buttons tell their state by their picture
// alone, which pictureOf reads from a node that must carry an Image. Several changes are animated,
// so the clock is advanced between a tap and the check of its final state; the menu is closed
// within the key press itself.
class SceneScreenTest : public SceneFixture {
protected:
    std::string pictureOf(const std::string& name) { return node(name).get<engine::Image>()->picture(); }
};

TEST_F(SceneScreenTest, TheToggleTappedTwiceQuicklyMovesTheBarOnce) {
    openScene();
    // Kept from before the first tap, so that the bar's return is measured against its true
    // starting place and a drift over a full round would show.
    const float y = node("GO_MenuCategory").position().y;
    const int clicks = logCount("sound click");
    tap("OnClickToggleMenu");
    // This tap arrives while the bar is still on its way down. It must be ignored altogether: no
    // second click sound and no turning back.
    tap("OnClickToggleMenu");
    EXPECT_EQ(logCount("sound click"), clicks + 1);
    EXPECT_EQ(editor().bar(), Bar::Lowering);
    app().advance(0.6);
    EXPECT_EQ(editor().bar(), Bar::Collapsed);
    EXPECT_FLOAT_EQ(node("GO_MenuCategory").position().y, y - 300);
    EXPECT_EQ(pictureOf("GO_ButtonToggle"), "SA_UI/099");
    tap("OnClickToggleMenu");
    app().advance(0.6);
    EXPECT_EQ(editor().bar(), Bar::Shown);
    EXPECT_FLOAT_EQ(node("GO_MenuCategory").position().y, y);
    EXPECT_EQ(pictureOf("GO_ButtonToggle"), "SA_UI/098");
}

TEST_F(SceneScreenTest, CategoryButtonsShowTheirPanelAndTheDeleteButtonWhetherItClears) {
    openScene();
    struct Case {
        int category;
        const char* deletePicture;
    };
    // The editor opens on category 0, so that one is left to the end, when another category is
    // showing and the tap is a real change. Tapping the category already chosen scrolls its grid
    // instead.
    const Case cases[] = {{1, "SA_UI/051"}, {2, "SA_UI/051"}, {3, "SA_UI/052"}, {7, "SA_UI/052"}, {0, "SA_UI/052"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        tap("OnClickCategory(" + std::to_string(c.category) + ")");
        EXPECT_EQ(number(editor().selectedCategory()), c.category);
        for (int k = 0; k < kCategoryCount; ++k) {
            EXPECT_EQ(app().visible("GO_Category" + std::to_string(k)), k == c.category) << k;
            // Each category owns two neighbouring pictures, the plain one at 2k + 28 and the
            // chosen one right after it: category 0 has 028 and 029, category 5 has 038 and 039.
            const int picture = 2 * k + 28 + (k == c.category ? 1 : 0);
            char expected[16];
            std::snprintf(expected, sizeof expected, "SA_UI/%03d", picture);
            EXPECT_EQ(pictureOf("Img_Category" + std::to_string(k)), expected) << k;
        }
        EXPECT_EQ(pictureOf("GO_ButtonDelete"), c.deletePicture);
        // Where nothing can be cleared the button does nothing at all.
        const int deletes = logCount("sound delete");
        tap("OnClickDelete");
        const bool clears = std::string(c.deletePicture) == "SA_UI/052";
        EXPECT_EQ(app().visible("GO_WindowInfo"), clears);
        EXPECT_EQ(logCount("sound delete"), deletes + (clears ? 1 : 0));
        // The question has to be gone before the next round, which taps the bar again and expects
        // the window only where something can be cleared.
        if (clears) answer("GO_ButtonCancel");
    }
}

TEST_F(SceneScreenTest, TheChosenCategoryTappedAgainScrollsItsGridBackToTheStart) {
    openScene();
    tap("OnClickCategory(7)");
    auto* view = node("GO_Category7").get<engine::ScrollView>();
    ASSERT_NE(view, nullptr);
    // The grid is first moved away from its start, since the vertical position counts 1 as the
    // top; otherwise the second tap would have nothing to change.
    view->setNormalizedPosition({0, 0.2f});
    tap("OnClickCategory(7)");
    EXPECT_EQ(editor().selectedCategory(), Category::Letters);
    app().advance(0.3);
    EXPECT_FLOAT_EQ(view->normalizedPosition().y, 1);
}

TEST_F(SceneScreenTest, DeleteAllClearsOnlyTheKindShown) {
    openScene();
    addItems(kEtc, 3);
    addItems(kPet, 2);
    tap("OnClickCategory(3)");
    tap("OnClickDelete");
    EXPECT_EQ(info().shownText(), "Are you sure you want to delete all miscellaneous items?");
    // Asking alone deletes nothing; the items go only after the answer below.
    EXPECT_EQ(model().objects(kEtc).size(), 3u);
    answer("GO_ButtonDeleteAllItems");
    EXPECT_TRUE(model().objects(kEtc).empty());
    EXPECT_TRUE(model().mirrors(kEtc).empty());
    EXPECT_EQ(names(model().objects(kPet)), (std::vector<std::string>{"Image_Pet0", "Image_Pet1"}));
    EXPECT_EQ(childNames(*model().containers().GO_Scene), (std::vector<std::string>{"Image_Pet0", "Image_Pet1"}));
    // The animals held keys 3 and 4 behind the three items and must move down to 0 and 1.
    EXPECT_EQ(zs(*model().containers().GO_Scene), (std::vector<float>{0, 1}));
}

TEST_F(SceneScreenTest, ResetRestoresTheOpeningState) {
    openScene();
    addItems(kEtc, 2);
    addItems(kFont, 1);
    placeAvatar();
    // Together with the objects above, the steps from here on move each part of the state away
    // from its opening value: backdrop, category, selection and bar. A reset that forgot one of
    // them would pass if that part had never been changed.
    editor().onClickPreset(1);
    tap("OnClickCategory(5)");
    select(*model().objects(kEtc)[0]);
    tap("OnClickToggleMenu");
    app().advance(0.6);
    ASSERT_EQ(editor().bar(), Bar::Collapsed);
    ASSERT_TRUE(app().visible("GO_SideMenu"));

    tap("OnClickMenu");
    tap("OnClickInit");
    EXPECT_EQ(info().shownText(), "Any unsaved data will be deleted.\n\nDo you want to reset?");
    answer("GO_ButtonAccept");
    // The reset runs only once the window has closed, and then the bar needs time of its own to
    // rise again, so this wait comes on top of the one inside answer().
    app().advance(0.6);
    auto& m = model();
    for (int c : {kAvatar, kEtc, kFont}) EXPECT_TRUE(m.objects(c).empty()) << c;
    EXPECT_EQ(editor().selectedCategory(), Category::Avatars);
    EXPECT_TRUE(app().visible("GO_Category0"));
    EXPECT_FALSE(app().visible("GO_Category5"));
    // By the numbering of the category pictures, 29 is category 0 chosen (28 + 1) and 38 is
    // category 5 plain (2 x 5 + 28).
    EXPECT_EQ(pictureOf("Img_Category0"), "SA_UI/029");
    EXPECT_EQ(pictureOf("Img_Category5"), "SA_UI/038");
    EXPECT_EQ(m.document().background(), 0);
    EXPECT_EQ(m.document().preset(), -1);
    EXPECT_EQ(m.presetNode(), nullptr);
    EXPECT_FALSE(app().visible("GO_SideMenu"));
    EXPECT_EQ(pictureOf("GO_ButtonDelete"), "SA_UI/052");
    EXPECT_EQ(editor().bar(), Bar::Shown);
    EXPECT_EQ(pictureOf("GO_ButtonToggle"), "SA_UI/098");
}

TEST_F(SceneScreenTest, FullScreenLeavesOnlyTheSceneAndItsButtonsAndTheBackKeyEndsIt) {
    openScene();
    addItems(kEtc, 1);
    // The selection brings up the side menu, so that full-screen mode has one to hide.
    select(*model().objects(kEtc)[0]);
    tap("OnClickFullScreen");
    EXPECT_EQ(editor().mode(), Mode::FullScreen);
    for (const char* shown : {"GO_ButtonPicture", "GO_ButtonMovie", "GO_ButtonShare", "GO_ButtonFullScreenCancel"})
        EXPECT_TRUE(app().visible(shown)) << shown;
    for (const char* gone : {"GO_ButtonMenu", "GO_ButtonDelete", "GO_ButtonStudio", "GO_ButtonToggle",
                             "GO_ButtonFullScreen", "GO_MenuCategory", "GO_Category_Items", "GO_SideMenu"})
        EXPECT_FALSE(app().visible(gone)) << gone;
    // An object held and let go in full-screen mode brings none of the bar back.
    ASSERT_TRUE(app().drag("Image_Etc0", 50, 0).ok());
    EXPECT_FALSE(app().visible("GO_MenuCategory"));
    EXPECT_FALSE(app().visible("GO_ButtonMenu"));

    // While a GIF records, the back key does nothing.
    editor().captures().onClickMovie();
    ASSERT_TRUE(editor().captures().movieInProgress());
    app().back();
    EXPECT_EQ(editor().mode(), Mode::FullScreen);
    // Recording goes on over many frames, so it is run to its end, for at most 1800 of them. The
    // bound lets a recording that never finishes fail at the check below instead of hanging the
    // test.
    for (int frame = 0; frame < 60 * 30 && editor().captures().busy(); ++frame) app().frames(1);
    ASSERT_FALSE(editor().captures().busy());
    // A finished recording leaves a message window open. It is closed first so that the next back
    // key goes to full-screen mode and not to the window.
    tap("GO_WindowInfo/GO_ButtonDone");
    app().advance(0.5);
    app().back();
    EXPECT_EQ(editor().mode(), Mode::Editing);
    for (const char* shown : {"GO_ButtonMenu", "GO_MenuCategory", "GO_Category_Items", "GO_ButtonFullScreen"})
        EXPECT_TRUE(app().visible(shown)) << shown;
    for (const char* gone : {"GO_ButtonPicture", "GO_ButtonMovie", "GO_ButtonShare", "GO_ButtonFullScreenCancel"})
        EXPECT_FALSE(app().visible(gone)) << gone;
    // Outside full-screen mode and the menu, the back key stays on the screen.
    app().back();
    app().frames(2);
    EXPECT_EQ(screen(), "04.Scene");
}

TEST_F(SceneScreenTest, TheBackKeyClosesTheMenu) {
    openScene();
    tap("OnClickMenu");
    EXPECT_TRUE(app().visible("GO_SubMenu"));
    EXPECT_EQ(app().textOf("Txt_SaveLoad"), "Save / Load");
    EXPECT_EQ(app().textOf("Txt_Exit"), "Main Menu");
    app().back();
    // No time is advanced here: the menu must be gone as soon as the key is handled, unlike the
    // message window, which shrinks first.
    EXPECT_FALSE(app().visible("GO_SubMenu"));
    EXPECT_EQ(editor().menu(), Menu::Closed);
}

TEST_F(SceneScreenTest, TheStudioNeedsTwoSavedScenesThatTheListAccepts) {
    // A sound scene: an empty record with its thumbnail.
    SSaveData scene;
    // The same limits the editor works with, 20 avatars and 100 items of a kind.
    scene.Init(20, 100);
    scene.SSceneImage = base64::encode(png::encode(Picture(296, 296)).value());
    // Encoded once, since the good files of each case can share the same bytes.
    const auto sound = encode(scene);
    struct Case {
        int scenes, broken;
        const char* text;
    };
    const char* need = "You need two or more background files to use Studio Mode.";
    const Case cases[] = {
        {1, 0, need},
        {2, 0, "Do you want to start Studio Mode?\n\n※ Current data you haven't saved will be deleted."},
        {1, 1, need},  // a file that is no scene is set aside, not counted
    };
    for (const auto& c : cases) {
        // Each case starts from an empty folder, filled before the app boots, so that the editor
        // finds just these files and none from the case before.
        std::filesystem::remove_all(dataDir() / "Scene");
        std::filesystem::create_directories(dataDir() / "Scene");
        for (int i = 0; i < c.scenes + c.broken; ++i) {
            std::ofstream out(dataDir() / "Scene" / std::to_string(i), std::ios::binary);
            // The first files get the sound scene and the rest a single letter. In the third case
            // file 0 is sound and file 1 is not, so two files lie in the folder but only one
            // counts.
            if (i < c.scenes) out.write(reinterpret_cast<const char*>(sound.data()), static_cast<std::streamsize>(sound.size()));
            else out << "x";
        }
        openScene();
        tap("OnClickStudio");
        EXPECT_EQ(info().shownText(), c.text) << c.scenes << " + " << c.broken;
        EXPECT_EQ(app().visible("GO_WindowInfo/GO_ButtonStudio"), c.scenes >= 2);
        // The two windows have different buttons: the question is cancelled, because accepting
        // would leave the screen, and the notice has only Okay.
        answer(c.scenes >= 2 ? "GO_ButtonCancel" : "GO_ButtonOkay");
        EXPECT_EQ(screen(), "04.Scene");
        // The app is shut down so that the next case boots afresh on its own set of files.
        shutdown();
    }
}

} // namespace
} // namespace bb::testing
