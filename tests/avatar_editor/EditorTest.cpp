// The avatar editor as a child uses it: tabs, parts, colours, the side buttons, the menu, the
// message window and the back key, through taps on the real screen.
#include "EditorFixture.h"

#include "avatar/AInfoController.h"
#include "tutorial/ATutorialController.h"
#include "widgets/ScrollerController.h"

#include <functional>

namespace bb::testing {
namespace {

using avatar::Category;
using avatar::ColourSlot;
using avatar::Depth;
using avatar::LayerSwitch;
using engine::Node;

class AvatarEditor : public EditorFixture {
protected:
    /// The first entry of a part category whose code passes `pred`.
    int entry(Category category, const std::function<bool(const std::string&)>& pred) {
        const auto& list = figure().entries(category);
        for (std::size_t i = 0; i < list.size(); ++i)
            if (pred(list[i].sCode)) return static_cast<int>(i);
        ADD_FAILURE() << "no such entry in category " << avatar::indexOf(category);
        return 0;
    }
    widgets::ScrollerController& grid(int category) {
        return *node("GO_Category" + std::to_string(category)).get<widgets::ScrollerController>();
    }
    bool marked(const std::string& gridName, int index) {
        auto found = app().findOne(gridName + "/Item_" + std::to_string(index) + "/GO_Selected");
        return found.ok() && (*found)->activeInHierarchy();
    }
    float avatarY() { return figure().root().position().y; }
    static Category category(int tab) { return static_cast<Category>(tab); }
};

TEST_F(AvatarEditor, StartsOnTheFirstCategoryWithTheStartingFigure) {
    openEditor(0);
    EXPECT_EQ(editor().currentCategory(), Category::Eyebrows);
    EXPECT_TRUE(app().visible("GO_Category0"));
    EXPECT_FALSE(app().visible("GO_Category1"));
    EXPECT_EQ(pictureOf("Img_Category0"), "SA_UI/001");
    EXPECT_EQ(pictureOf("Img_Category1"), "SA_UI/002");
    EXPECT_EQ(pictureOf("GO_ButtonLayer"), "SA_UI/050");
    EXPECT_EQ(pictureOf("GO_ButtonDelete"), "SA_UI/051");
    EXPECT_EQ(pictureOf("GO_ButtonMirror"), "SA_UI/045");
    EXPECT_FALSE(app().visible("GO_WindowColor"));
    EXPECT_FALSE(app().visible("GO_WindowTutorial"));
    EXPECT_FALSE(app().visible("GO_ButtonDebug"));
    EXPECT_EQ(figure().root().position(), (Vec3{0, 90, 0}));
    app().frames(2);
    EXPECT_TRUE(marked("GO_Category0", 0)); // the eyebrows worn
}

TEST_F(AvatarEditor, TabsSwitchGridsAndButtonLooks) {
    openEditor(0);
    struct Case {
        int category;
        const char* remove;
        const char* layer;
    };
    for (Case c : {Case{2, "SA_UI/052", "SA_UI/049"}, Case{7, "SA_UI/052", "SA_UI/050"}, Case{3, "SA_UI/051", "SA_UI/049"},
                   Case{13, "SA_UI/052", "SA_UI/050"}, Case{0, "SA_UI/051", "SA_UI/050"}}) {
        tapCategory(c.category);
        EXPECT_EQ(editor().currentCategory(), category(c.category));
        EXPECT_TRUE(app().visible("GO_Category" + std::to_string(c.category)));
        EXPECT_EQ(pictureOf("GO_ButtonDelete"), c.remove) << c.category;
        EXPECT_EQ(pictureOf("GO_ButtonLayer"), c.layer) << c.category;
        // The badge that says where the part is drawn shows only where there is a switch.
        EXPECT_EQ(app().visible("GO_ButtonLayer_Badge"), std::string(c.layer) == "SA_UI/050") << c.category;
        char selected[32];
        std::snprintf(selected, sizeof selected, "SA_UI/%03d", 2 * c.category + 1);
        EXPECT_EQ(pictureOf("Img_Category" + std::to_string(c.category)), selected);
    }
    EXPECT_FALSE(app().visible("GO_Category13"));
    EXPECT_EQ(pictureOf("Img_Category13"), "SA_UI/026");
}

TEST_F(AvatarEditor, TappingTheShownTabScrollsItsGridBackToTheStart) {
    openEditor(0);
    // Every part grid shows all of its parts at once; the colour grids scroll.
    tap("GO_ButtonColor");
    tap("OnClickColorTab(5)");
    auto& view = node("GO_CategoryColorPose").get<widgets::ScrollerController>()->scrollView();
    ASSERT_GT(view.overflow().y, 0);
    view.setVerticalNormalizedPosition(0);
    app().frames(1);
    tap("OnClickColorTab(5)");
    app().advance(0.1);
    const float halfway = view.verticalNormalizedPosition();
    EXPECT_GT(halfway, 0.05f);
    EXPECT_LT(halfway, 0.95f);
    app().advance(0.2);
    EXPECT_FLOAT_EQ(view.verticalNormalizedPosition(), 1);
    EXPECT_EQ(editor().colourTab(), ColourSlot::Pose);

    // The category tab already shown changes nothing else.
    tapCategory(0);
    EXPECT_EQ(editor().currentCategory(), Category::Eyebrows);
    EXPECT_TRUE(app().visible("GO_Category0"));
}

TEST_F(AvatarEditor, FacesThatHideTheHairHideBothHairsAndOthersShowThem) {
    openEditor(0);
    const int hood = entry(Category::Face, [](const std::string& s) { return s.size() > 4 && s[4] == 'D'; });
    const int plain = entry(Category::Face, [](const std::string& s) { return s.size() > 4 && s[4] != 'D'; });
    tapCategory(3);
    tapItem("GO_Category3", hood);
    EXPECT_FALSE(layer("GO_HairFrontBase").activeSelf());
    EXPECT_FALSE(layer("GO_HairBackBase").activeSelf());
    // A hair picked under the hood is worn but stays hidden.
    tapCategory(5);
    tapItem("GO_Category5", 3);
    EXPECT_EQ(avatar::AvatarAssembly::codeOf(layer("GO_HairFrontBase")), figure().entries(Category::FrontHair)[3].sCode);
    EXPECT_FALSE(layer("GO_HairFrontBase").activeSelf());
    // Buns and earrings stay worn under the hood, so the record keeps them, but draw nothing.
    tapCategory(11);
    tapItem("GO_Category11", 2);
    for (engine::Node* n : {&layer("GO_HairAddBase"), &layer("GO_Earring")}) {
        EXPECT_TRUE(n->activeSelf()) << n->name();
        EXPECT_EQ(n->opacity(), 0.0f) << n->name();
    }
    tapCategory(3);
    tapItem("GO_Category3", plain);
    EXPECT_TRUE(layer("GO_HairFrontBase").activeSelf());
    EXPECT_TRUE(layer("GO_HairBackBase").activeSelf());
    for (engine::Node* n : {&layer("GO_HairAddBase"), &layer("GO_Earring")}) EXPECT_EQ(n->opacity(), 1.0f) << n->name();
}

TEST_F(AvatarEditor, RemoveAndLayerAreSilentWhereTheyDoNothing) {
    openEditor(0);
    const auto orders = [&] {
        std::vector<int> o;
        for (auto& [name, n] : figure().layers()) o.push_back(figure().drawingOrder(*n));
        return o;
    };
    for (int c : {0, 1, 3, 5, 6, 8}) {
        tapCategory(c);
        const int clicks = logCount("sound click");
        const auto before = orders();
        tap("GO_ButtonDelete");
        EXPECT_TRUE(figure().baseLayer(category(c)).activeSelf()) << c;
        if (c != 0) {
            tap("GO_ButtonLayer");
            EXPECT_EQ(orders(), before) << c;
        }
        EXPECT_EQ(logCount("sound click"), clicks) << c;
    }
    EXPECT_EQ(logCount("sound delete"), 0);

    // The hat: worn from the grid, removed with its mark cleared, worn again with its layers.
    tapCategory(12);
    tapItem("GO_Category12", 2);
    app().frames(1);
    EXPECT_TRUE(marked("GO_Category12", 2));
    tap("GO_ButtonDelete");
    EXPECT_EQ(logCount("sound delete"), 1);
    EXPECT_FALSE(layer("GO_HatBase").activeSelf());
    EXPECT_FALSE(marked("GO_Category12", 2));
    tapItem("GO_Category12", 4);
    EXPECT_TRUE(layer("GO_HatBase").activeSelf());
    EXPECT_TRUE(layer("GO_HatLine").activeInHierarchy());

    // The earrings' layer switch flips and plays its click.
    tapCategory(11);
    const Depth before = figure().depth(LayerSwitch::Earrings);
    const std::string badge = pictureOf("GO_ButtonLayer_State");
    tap("GO_ButtonLayer");
    EXPECT_NE(figure().depth(LayerSwitch::Earrings), before);
    EXPECT_EQ(pictureOf("GO_ButtonLayer_State"),
              figure().depth(LayerSwitch::Earrings) == Depth::InFront ? "UI/Icon_LayerFront" : "UI/Icon_LayerBack");
    EXPECT_NE(pictureOf("GO_ButtonLayer_State"), badge);
}

TEST_F(AvatarEditor, ColourWindowLiftsTheFigureAndItsTabsPickTheirGrids) {
    openEditor(0);
    tap("GO_ButtonColor");
    EXPECT_TRUE(app().visible("GO_WindowColor"));
    app().advance(0.3);
    EXPECT_FLOAT_EQ(avatarY(), 230);
    app().frames(1);
    EXPECT_TRUE(marked("GO_CategoryColorSkin", 0));
    // The colour window is part of the screen, not a window with a flag: the screen ignores the
    // back key while its menu is closed, so the colours stay open.
    app().back();
    app().advance(0.3);
    EXPECT_TRUE(app().visible("GO_WindowColor"));
    EXPECT_FLOAT_EQ(avatarY(), 230);

    // Pose S and pose T share a grid; hair tint lists the extra "none" entry first.
    tap("OnClickColorTab(6)");
    EXPECT_TRUE(app().visible("GO_CategoryColorPoseT"));
    EXPECT_EQ(pictureOf("Img_ColorPoseSTab"), "SA_UI/066");
    EXPECT_EQ(pictureOf("Img_ColorSkinTab"), "SA_UI/065");
    tap("OnClickColorTab(4)");
    EXPECT_TRUE(app().visible("GO_CategoryColorHairT"));
    EXPECT_FALSE(app().visible("GO_CategoryColorPoseT"));
    tapItem("GO_CategoryColorHairT", -1);
    EXPECT_EQ(figure().colourIndex(ColourSlot::HairTint), -1);
    tapItem("GO_CategoryColorHairT", 5);
    EXPECT_EQ(figure().colourIndex(ColourSlot::HairTint), 5);

    // The odd eye, then the eye: both eyes equal again.
    tap("OnClickColorTab(2)");
    tapItem("GO_CategoryColorEyeOdd", 5);
    EXPECT_EQ(figure().colourIndex(ColourSlot::EyeOdd), 5);
    tap("OnClickColorTab(1)");
    tapItem("GO_CategoryColorEye", 2);
    EXPECT_EQ(figure().colourIndex(ColourSlot::EyeOdd), -1);
    EXPECT_EQ(layer("GO_EyeRBase").get<engine::Image>()->color(), layer("GO_EyeLBase").get<engine::Image>()->color());

    tap("GO_ButtonColor");
    app().advance(0.3);
    EXPECT_FALSE(app().visible("GO_WindowColor"));
    EXPECT_FLOAT_EQ(avatarY(), 90);

    // Two quick taps never leave the figure halfway.
    tap("GO_ButtonColor");
    app().frames(2);
    tap("GO_ButtonColor");
    app().advance(0.3);
    EXPECT_FLOAT_EQ(avatarY(), 90);
}

TEST_F(AvatarEditor, MirrorFlipsTheFigureAndItsButton) {
    openEditor(0);
    tap("GO_ButtonMirror");
    EXPECT_TRUE(editor().mirrored());
    EXPECT_EQ(figure().root().scale(), (Vec2{-1, 1}));
    EXPECT_EQ(pictureOf("GO_ButtonMirror"), "SA_UI/046");
    tap("GO_ButtonMirror");
    EXPECT_EQ(figure().root().scale(), (Vec2{1, 1}));
    EXPECT_EQ(pictureOf("GO_ButtonMirror"), "SA_UI/045");
}

TEST_F(AvatarEditor, ResetRunsAfterTheWindowClosedAndLeavesTheStartingState) {
    openEditor(0);
    tapCategory(12);
    tapItem("GO_Category12", 3);
    tapCategory(4);
    tapItem("GO_Category4", 1);
    tapCategory(7);
    tap("GO_ButtonDelete");
    tap("GO_ButtonLayer");
    tap("GO_ButtonMirror");
    tap("GO_ButtonColor");
    tap("OnClickColorTab(3)");
    tapItem("GO_CategoryColorHair", 6);
    app().advance(0.3);

    // Cancel and the back key change nothing.
    tap("OnClickMenu");
    tap("OnClickInit");
    EXPECT_TRUE(app().visible("GO_ButtonAccept"));
    tap("GO_ButtonCancel");
    app().advance(0.5);
    EXPECT_FALSE(app().visible("GO_WindowInfo"));
    tap("OnClickMenu");
    tap("OnClickInit");
    app().back();
    app().advance(0.5);
    EXPECT_FALSE(app().visible("GO_WindowInfo"));
    EXPECT_TRUE(editor().mirrored());
    EXPECT_TRUE(layer("GO_HatBase").activeSelf());
    EXPECT_EQ(figure().colourIndex(ColourSlot::Hair), 6);

    tap("OnClickMenu");
    tap("OnClickInit");
    tap("GO_ButtonAccept");
    app().advance(0.2);
    EXPECT_TRUE(editor().mirrored()) << "the reset waits for the window to close";
    app().advance(0.3);
    EXPECT_FALSE(app().visible("GO_WindowInfo"));

    auto& a = figure();
    EXPECT_FALSE(editor().mirrored());
    EXPECT_EQ(a.root().scale(), (Vec2{1, 1}));
    EXPECT_EQ(a.root().position(), (Vec3{0, 90, 0}));
    EXPECT_FALSE(app().visible("GO_WindowColor"));
    EXPECT_EQ(editor().currentCategory(), Category::Eyebrows);
    EXPECT_TRUE(app().visible("GO_Category0"));
    EXPECT_FALSE(app().visible("GO_Category7"));
    EXPECT_EQ(pictureOf("Img_Category7"), "SA_UI/014");
    EXPECT_EQ(pictureOf("Img_Category0"), "SA_UI/001");
    EXPECT_EQ(pictureOf("GO_ButtonMirror"), "SA_UI/045");
    EXPECT_EQ(pictureOf("GO_ButtonLayer"), "SA_UI/050");
    EXPECT_EQ(pictureOf("GO_ButtonDelete"), "SA_UI/051");
    for (const char* n : {"GO_FaceAdorment", "GO_Glass", "GO_HatBase", "GO_Earring"}) EXPECT_FALSE(layer(n).activeSelf()) << n;
    for (const char* n : {"GO_MouthBase", "GO_HairAddBase", "GO_HairFrontBase", "GO_HairBackBase"})
        EXPECT_TRUE(layer(n).activeSelf()) << n;
    for (int c : {0, 1, 2, 3, 5, 6, 7})
        EXPECT_EQ(avatar::AvatarAssembly::codeOf(a.baseLayer(category(c))), a.entries(category(c))[0].sCode) << c;
    EXPECT_EQ(avatar::AvatarAssembly::codeOf(layer("GO_PoseBase")), a.entries(Category::PoseI)[0].sCode);
    EXPECT_EQ(a.colourIndex(ColourSlot::Hair), 0);
    EXPECT_EQ(a.colourIndex(ColourSlot::EyeOdd), -1);
    EXPECT_EQ(a.depth(LayerSwitch::HairExtension), Depth::InFront);
    EXPECT_EQ(editor().colourTab(), ColourSlot::Skin);
}

// The reset ends on the first category, so the layer button must show that category's badge
// whichever tab was open before: one without a switch (mouth) and one whose switch stands the
// other way round (hair extension, drawn in front after the reset, the eyebrows behind).
TEST_F(AvatarEditor, AfterAResetTheLayerBadgeIsTheFirstCategorysWhicheverTabWasOpen) {
    for (int from : {2, 7}) {
        SCOPED_TRACE(from);
        openEditor(0);
        tapCategory(from);
        tap("OnClickMenu");
        tap("OnClickInit");
        tap("GO_ButtonAccept");
        app().advance(0.5);
        ASSERT_EQ(editor().currentCategory(), Category::Eyebrows);
        EXPECT_EQ(pictureOf("GO_ButtonLayer"), "SA_UI/050");
        EXPECT_TRUE(app().visible("GO_ButtonLayer_Badge"));
        // Looked up in the whole tree: a hidden badge is not found the way scripts find nodes.
        auto badge = [&] { return anyNode("GO_ButtonLayer_State").get<engine::Image>()->picture(); };
        EXPECT_EQ(figure().depth(LayerSwitch::Eyebrows), Depth::Behind);
        EXPECT_EQ(badge(), "UI/Icon_LayerBack");
        // The badge follows the switch from there on.
        tap("GO_ButtonLayer");
        EXPECT_EQ(badge(), "UI/Icon_LayerFront");
        shutdown();
    }
}

TEST_F(AvatarEditor, MenuAndBackKey) {
    openEditor(0);
    tap("OnClickMenu");
    EXPECT_TRUE(app().visible("GO_SubMenu"));
    EXPECT_TRUE(app().visible("GO_MenuPanel"));
    EXPECT_EQ(app().textOf("Txt_Init"), "Reset");
    EXPECT_EQ(app().textOf("Txt_Exit"), "Main Menu");
    app().back();
    app().frames(1);
    EXPECT_FALSE(app().visible("GO_SubMenu"));
    EXPECT_FALSE(app().visible("GO_MenuPanel"));
    // With the menu closed the screen itself ignores the back key.
    app().back();
    app().advance(0.5);
    EXPECT_EQ(screen(), "05.Avatar");
    EXPECT_FALSE(app().visible("GO_WindowInfo"));

    // The labels follow the language each time the menu opens.
    global().setLanguage(5);  // French
    tap("OnClickMenu");
    EXPECT_EQ(app().textOf("Txt_Settings"), "Paramètres");
    tap("OnClickTutorial");
    EXPECT_FALSE(app().visible("GO_SubMenu"));
    EXPECT_TRUE(app().visible("GO_WindowTutorial"));
}

TEST_F(AvatarEditor, DebugBuildsShowThePickedLayerAndNudgeIt) {
    openEditor(0, false, {.debug = true});
    ASSERT_TRUE(app().visible("GO_ButtonDebug"));
    tap("GO_ButtonDebug");
    EXPECT_TRUE(app().visible("GO_Debug"));
    tapCategory(12);
    tapItem("GO_Category12", 2);
    const auto& hat = figure().entries(Category::Hat)[2];
    EXPECT_EQ(app().textOf("Txt_DebugCode"), "2   " + hat.sCode);
    EXPECT_EQ(app().textOf("Txt_DebugX"), std::to_string(hat.iXPosition));
    tap("OnClickAdjustPosition(1)");
    tap("OnClickAdjustPosition(3)");
    EXPECT_EQ(layer("GO_HatBase").position().x, static_cast<float>(hat.iXPosition + 1));
    EXPECT_EQ(app().textOf("Txt_DebugY"), std::to_string(hat.iYPosition - 1));
    tapCategory(0);
    EXPECT_EQ(app().textOf("Txt_DebugCode"), "");
}

TEST_F(AvatarEditor, LeaveQuestionGoesToTheMenuWithoutSaving) {
    openEditor(0);
    tap("OnClickMenu");
    tap("OnClickExit");
    EXPECT_EQ(app().textOf("Txt_Info"), "Any unsaved data will be deleted.\n\nDo you want to go back to the menu?");
    tap("GO_ButtonAccept");
    ASSERT_TRUE(waitForScreen("02.Main"));
    EXPECT_EQ(global().destination(), core::Destination::Menu);
    EXPECT_FALSE(avatars().exists());
}

TEST_F(AvatarEditor, SaveQuestionBackKeyStaysAndTheReportGoesOn) {
    openEditor(0);
    tap("OnClickScene");
    EXPECT_TRUE(app().visible("GO_ButtonDeleteAvatar"));
    EXPECT_FALSE(app().visible("GO_ButtonAccept"));
    app().back();
    app().advance(0.6);
    EXPECT_EQ(screen(), "05.Avatar");
    EXPECT_FALSE(app().visible("GO_WindowInfo"));

    tap("OnClickScene");
    tap("OnClickSaveAvatar(0)");
    EXPECT_EQ(app().textOf("Txt_Info"), "Avatar Deleted.");
    EXPECT_TRUE(app().visible("GO_ButtonOkay"));
    app().back();
    ASSERT_TRUE(waitForScreen("04.Scene"));
    EXPECT_EQ(global().destination(), core::Destination::Scene);
    EXPECT_FALSE(avatars().exists()) << "delete saves nothing";
}

TEST_F(AvatarEditor, TutorialOpensByItselfOnTheFirstVisitOnly) {
    openEditor(0, /*firstVisit=*/true);
    EXPECT_TRUE(app().visible("GO_WindowTutorial"));
    EXPECT_EQ(app().textOf("Txt_Page"), "1 / 7");
    EXPECT_EQ(app().textOf("Txt_Title"), "[ Category and Item ]");
    EXPECT_FALSE(global().tutorialPending(core::Book::Avatar));

    // Prev on page 1 clicks and stays; pages set the extra element or leave it.
    int clicks = logCount("sound click");
    tap("OnClickPrev");
    EXPECT_EQ(logCount("sound click"), clicks + 1);
    EXPECT_EQ(app().textOf("Txt_Page"), "1 / 7");
    tap("OnClickNext");
    EXPECT_FALSE(app().visible("GO_2"));
    EXPECT_EQ(app().textOf("Txt_Tutorial2"), "");
    tap("OnClickNext");
    EXPECT_TRUE(app().visible("GO_2"));
    tap("OnClickNext");
    EXPECT_EQ(app().textOf("Txt_Page"), "4 / 7");
    EXPECT_TRUE(app().visible("GO_2")) << "page 4 leaves it as page 3 set it";
    EXPECT_EQ(pictureOf("Img_Capture"), "Tutorial/A4");

    // Closed on page 4 and opened again from the menu: page 4, in the language now set.
    tap("OnClickClose");
    app().advance(0.5);
    EXPECT_FALSE(app().visible("GO_WindowTutorial"));
    EXPECT_FALSE(global().windowOpen(core::Window::Tutorial));
    global().setLanguage(6);  // German
    tap("OnClickMenu");
    tap("OnClickTutorial");
    EXPECT_EQ(app().textOf("Txt_Page"), "4 / 7");
    EXPECT_NE(app().textOf("Txt_Tutorial1"), "You can change all or parts of Skin, Eyes, and Hair.");
    for (int i = 0; i < 4; ++i) tap("OnClickNext");
    EXPECT_EQ(app().textOf("Txt_Page"), "7 / 7");
    app().back();
    app().advance(0.5);
    EXPECT_FALSE(app().visible("GO_WindowTutorial"));

    // The next visit, also after a restart, opens no tutorial.
    shutdown();
    openEditor(0, /*firstVisit=*/true);
    EXPECT_FALSE(app().visible("GO_WindowTutorial"));
}

} // namespace
} // namespace bb::testing
