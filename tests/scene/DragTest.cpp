// Holding, dragging and dropping scene objects: which object a press takes, the trash, the side
// menu after a tap, layers, mirroring and the speech bubble's text.
#include "scene/SceneFixture.h"

#include "engine/FrameAnimation.h"
#include "engine/HitArea.h"
#include "engine/TextInput.h"

namespace bb::testing {
namespace {

using namespace scene;
using namespace composition;
using platform::PointerPhase;

// The tests drive the scene in two ways: app() presses, moves and taps by node name, while
// pointer() sends a single phase at a canvas point, for places where no name helps or the press
// must stay still. Objects are placed first, then held, moved and released, and the results are
// read from the model, the node tree and the editor. While held, an object hangs under GO_Drag;
// the release puts it back in its layer's container or, over the trash, deletes it. Deleting
// renumbers the names of the objects left in that category, so names are looked up afresh after a
// drop.
class SceneDragTest : public SceneFixture {
protected:
    engine::Node& trash() { return part<Trash>("GO_TrashArea")->node(); }
    bool lit() { return part<Trash>("GO_TrashArea")->lit(); }
    /// Puts an object so that the lower part of its hit area lies over the trash area, its top
    /// part well above the bar, and returns a point on that top part to press.
    Vec2 overTrash(engine::Node& object) {
        const engine::CanvasRect bin = trash().worldRect();
        const engine::CanvasRect box = object.get<engine::HitArea>()->worldBox();
        const Vec2 offset = box.center() - object.worldPosition();
        // The centre of the hit area can differ from the object's position, so the offset is taken
        // off. The hit area's bottom ends 40 units below the trash's top edge: with a height of
        // 200 it reaches from 40 below that edge to 160 above it, and the returned point is 145
        // above. A hit area less than 55 high would put that point inside the trash.
        putAt(object, Vec2{bin.center().x, bin.top() + box.height / 2 - 40} - offset);
        const engine::CanvasRect moved = object.get<engine::HitArea>()->worldBox();
        return {moved.center().x, moved.top() - 15};
    }
};

TEST_F(SceneDragTest, APressTakesTheObjectDrawnInFront) {
    openScene();
    struct Case {
        const char* name;
        int back, front;  // the categories of the two objects, the second drawn in front
    };
    const Case cases[] = {
        {"a letter over an avatar", kAvatar, kFont},
        {"a cartoon effect over an item", kEtc, kCartoon},
        {"an item over an animal added before it", kPet, kEtc},
        {"an avatar over a letter is still behind it", kFont, kAvatar},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the objects of the case before, which would otherwise lie at the same point and
        // could take the press.
        model().initMultiItems();
        // Gives back the object just made; avatars come from their own helper, the other
        // categories from addItems.
        auto make = [&](int category) -> engine::Node& {
            if (category == kAvatar) return placeAvatar();
            addItems(category, 1);
            return *model().objects(category).back();
        };
        engine::Node& back = make(c.back);
        engine::Node& front = make(c.front);
        putAt(back, {0, 300});
        putAt(front, {0, 300});
        pointer(PointerPhase::Down, {0, 300});
        // The only case where the order of adding does not decide: the avatar is added last but
        // stays behind the letter, so the object made first is the one expected.
        const bool avatarAfterLetter = c.back == kFont && c.front == kAvatar;
        EXPECT_EQ(held(), avatarAfterLetter ? &back : &front);
        EXPECT_EQ(held()->parent(), model().containers().GO_Drag);
        pointer(PointerPhase::Up, {0, 300});
        EXPECT_EQ(held(), nullptr);
    }
}

TEST_F(SceneDragTest, AnEffectInFrontOfACrowdedSceneIsTakenFirst) {
    // With more objects in GO_Scene than the effects' key offset, a scene object's key can pass
    // an effect's; the press still takes the effect, which is drawn in front of all of them.
    openScene();
    addItems(kEtc, 8);
    addItems(kCartoon, 1);
    for (engine::Node* n : model().objects(kEtc)) putAt(*n, {0, 300});
    putAt(*model().objects(kCartoon)[0], {0, 300});
    model().setLimits({20, 2});  // the effects' keys start at 6, below the last item's 7
    // The keys given when the objects were added follow the old limits, so both categories are
    // stacked again to get keys under the new ones.
    model().restack(kEtc);
    model().restack(kCartoon);
    // Without this overlap of keys the test would prove nothing, as comparing keys alone would
    // also pick the effect. The last of the eight items has key 7 and the effect 6.
    ASSERT_GT(model().objects(kEtc).back()->position().z, model().objects(kCartoon)[0]->position().z);
    pointer(PointerPhase::Down, {0, 300});
    EXPECT_EQ(held(), model().objects(kCartoon)[0]);
    pointer(PointerPhase::Up, {0, 300});
}

TEST_F(SceneDragTest, HoldingShowsTheTrashAndTheDropReturnsTheObjectToItsLayer) {
    openScene();
    addItems(kEtc, 3);
    engine::Node& first = *model().objects(kEtc)[0];
    putAt(first, {-300, 400});
    // Taken before the press, since the hold moves the object to another parent and the drag
    // changes its place.
    const Vec2 before = first.worldPosition();
    ASSERT_TRUE(app().press("Image_Etc0").ok());
    EXPECT_EQ(first.parent(), model().containers().GO_Drag);
    EXPECT_TRUE(app().visible("GO_TrashArea"));
    EXPECT_FALSE(lit());
    for (const char* away : {"GO_MenuCategory", "GO_ButtonMenu", "GO_ButtonDelete", "GO_ButtonToggle"})
        EXPECT_FALSE(app().visible(away)) << away;
    ASSERT_TRUE(app().moveTo("Image_Etc2").ok());
    ASSERT_TRUE(app().release().ok());
    // It moved by the finger's movement and went back behind the other two.
    EXPECT_NE(first.worldPosition(), before);
    EXPECT_EQ(first.parent(), model().containers().GO_Scene);
    // Simply adding it back to the container would make it the last child, index 2. The place it
    // had before the hold has to be restored, and the keys stay 0, 1, 2 without a gap.
    EXPECT_EQ(first.siblingIndex(), 0u);
    EXPECT_EQ(zs(*model().containers().GO_Scene), (std::vector<float>{0, 1, 2}));
    EXPECT_FALSE(app().visible("GO_TrashArea"));
    EXPECT_TRUE(app().visible("GO_MenuCategory"));
    EXPECT_TRUE(app().visible("GO_ButtonMenu"));
    // A drag selects without the side menu or the outline.
    EXPECT_EQ(editor().selectedObject(), &first);
    EXPECT_FALSE(app().visible("GO_SideMenu"));
    EXPECT_FALSE(first.find("Image_Line")->activeSelf());
}

TEST_F(SceneDragTest, OnlyAReleaseOverTheTrashDeletes) {
    openScene();
    struct Case {
        const char* name;
        bool backOut;  // moved over the trash, then away again before the release
        bool deleted;
    };
    const Case cases[] = {
        {"released over the trash", false, true},
        {"over the trash and back out", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model().initMultiItems();
        addItems(kEtc, 3);
        addItems(kPet, 1);
        putAt(*model().objects(kEtc)[1], {-300, 300});
        putAt(*model().objects(kPet)[0], {300, 300});
        // The log keeps growing over both cases, so the sounds are counted from here and not from
        // zero.
        const int deletes = logCount("sound delete");
        ASSERT_TRUE(app().press("Image_Etc1").ok());
        ASSERT_TRUE(app().moveTo("GO_TrashArea").ok());
        EXPECT_TRUE(lit());
        EXPECT_TRUE(editor().overTrash());
        if (c.backOut) {
            // The pet serves only as a named place away from the trash. It must still be there
            // after the release, which the count of pets below checks.
            ASSERT_TRUE(app().moveTo("Image_Pet0").ok());
            EXPECT_FALSE(lit());
            EXPECT_FALSE(editor().overTrash());
        }
        ASSERT_TRUE(app().release().ok());
        EXPECT_EQ(model().objects(kEtc).size(), c.deleted ? 2u : 3u);
        // The mirror flags are a list beside the objects, matched by index, so a delete must take
        // an entry from both.
        EXPECT_EQ(model().mirrors(kEtc).size(), model().objects(kEtc).size());
        EXPECT_EQ(logCount("sound delete"), deletes + (c.deleted ? 1 : 0));
        // After the middle one of three is deleted, the former Image_Etc2 moves up to index 1 and
        // is renamed Image_Etc1. With nothing deleted, the last name stays Image_Etc2.
        EXPECT_EQ(names(model().objects(kEtc)).back(), c.deleted ? "Image_Etc1" : "Image_Etc2");
        EXPECT_EQ(model().objects(kPet).size(), 1u);
        EXPECT_FALSE(editor().overTrash());
        // The editor's own flag is clear right after the release, but the trash's light is checked
        // only once a frame has run.
        app().frames(1);
        EXPECT_FALSE(lit());  // the next hold starts with the trash unlit
    }
}

TEST_F(SceneDragTest, AnObjectAlreadyOverTheTrashLightsItAtOnceAndGoesWithoutMoving) {
    openScene();
    addItems(kFont, 2);
    const Vec2 at = overTrash(*model().objects(kFont)[0]);
    pointer(PointerPhase::Down, at);
    ASSERT_EQ(held(), model().objects(kFont)[0]);
    // No move is sent between the press and the release, so the light must come from where the
    // object lies, not from the finger's movement. The finger itself is above the trash.
    app().frames(1);
    EXPECT_TRUE(lit());
    pointer(PointerPhase::Up, at);
    // The first letter is deleted and the second takes over its name, so the name alone does not
    // tell which is left; the single child in GO_Font shows that the node went too.
    EXPECT_EQ(names(model().objects(kFont)), (std::vector<std::string>{"Image_Font0"}));
    EXPECT_EQ(model().containers().GO_Font->childCount(), 1u);
    // The selection must not go on pointing to the deleted object.
    EXPECT_EQ(editor().selectedObject(), nullptr);
}

TEST_F(SceneDragTest, AnotherObjectUnderTheTrashDoesNotLightIt) {
    openScene();
    addItems(kEtc, 2);
    // Only the placing matters here, so the point to press is not used. What is held lies at
    // height 500, and only the held object may light the trash.
    overTrash(*model().objects(kEtc)[0]);
    putAt(*model().objects(kEtc)[1], {0, 500});
    ASSERT_TRUE(app().press("Image_Etc1").ok());
    app().frames(2);
    EXPECT_FALSE(lit());
    EXPECT_FALSE(editor().overTrash());
    ASSERT_TRUE(app().release().ok());
    EXPECT_EQ(model().objects(kEtc).size(), 2u);
}

TEST_F(SceneDragTest, AnAnimatedItemGoesIntoTheTrashWhileItPlays) {
    openScene();
    const auto& list = model().catalogues()[kPet - 2].Llist;
    int animated = -1;
    // Takes the first entry whose code has something other than '0' as its fifth character, and
    // stops there. If the catalogue has none, the ASSERT below ends the test before -1 is used as
    // a picker index.
    for (int i = 0; i < int(list.size()) && animated < 0; ++i)
        if (list[i].sCode[4] != '0') animated = i;
    ASSERT_GE(animated, 0);
    addItems(kPet, 1);
    addItems(kPet, 1, animated);
    putAt(*model().objects(kPet)[1], {200, 200});
    // Time passes before the press and again over the trash, so that the object is held and
    // deleted with its animation under way.
    app().advance(0.7);
    ASSERT_TRUE(app().press("Image_Pet1").ok());
    ASSERT_TRUE(app().moveTo("GO_TrashArea").ok());
    app().advance(0.5);
    ASSERT_TRUE(app().release().ok());
    ASSERT_EQ(model().objects(kPet).size(), 1u);
    // The one left is called Image_Pet0 whichever was deleted, so it is told by the picture it
    // shows: entry 0, which the first addItems picked.
    EXPECT_EQ(SceneModel::shownNameOf(*model().objects(kPet)[0]), list[0].sCode);
}

TEST_F(SceneDragTest, ATapOnABubbleOpensTheSideMenuAndItsTextADragNeither) {
    openScene();
    addItems(kSpeechBubble, 1);
    engine::Node& bubble = *model().objects(kSpeechBubble)[0];
    putAt(bubble, {0, 300});
    auto* field = SceneObject::textFieldOf(bubble);
    ASSERT_NE(field, nullptr);

    // The drag comes before any tap, while the field has not yet been opened, so a field opened by
    // the drag itself would show here.
    ASSERT_TRUE(app().drag("Image_SpeechBubble0", 150, 100).ok());
    EXPECT_FALSE(app().visible("GO_SideMenu"));
    EXPECT_FALSE(field->interactable());
    EXPECT_FALSE(field->focused());
    // From 300 the drag goes up by 100, so the bubble should be near 400. The wide margin allows
    // for the part of the movement that goes by before the object follows.
    EXPECT_NEAR(bubble.worldPosition().y, 400, 60);

    ASSERT_TRUE(app().tap("Image_SpeechBubble0").ok());
    EXPECT_TRUE(app().visible("GO_SideMenu"));
    EXPECT_TRUE(bubble.find("Image_Line")->activeSelf());
    EXPECT_EQ(bubble.find("Image_Line")->size(), bubble.size());
    EXPECT_TRUE(field->interactable());
    EXPECT_TRUE(field->focused());
    app().type("Hello!");
    // Enter ends the typing: the words are in the bubble, and the field no longer takes input
    // until the next tap.
    app().enter();
    EXPECT_EQ(SceneModel::bubbleTextOf(bubble), "Hello!");
    EXPECT_FALSE(field->interactable());

    // Another object tapped: only the side menu, and the bubble's outline goes.
    addItems(kEtc, 1);
    putAt(*model().objects(kEtc)[0], {-300, -100});
    ASSERT_TRUE(app().tap("Image_Etc0").ok());
    EXPECT_TRUE(app().visible("GO_SideMenu"));
    EXPECT_FALSE(bubble.find("Image_Line")->activeSelf());
    EXPECT_FALSE(field->interactable());
    EXPECT_EQ(editor().selectedObject(), model().objects(kEtc)[0]);
}

TEST_F(SceneDragTest, TheSideMenuStandsBesideTheObjectOnItsSideOfTheScreen) {
    openScene();
    addItems(kEtc, 2);
    putAt(*model().objects(kEtc)[0], {-350, 200});
    putAt(*model().objects(kEtc)[1], {350, 500});
    const engine::CanvasRect screen = engine().canvasRect();
    ASSERT_TRUE(app().tap("Image_Etc0").ok());
    // Copied, because the same menu node moves to the other object on the next tap and the two
    // places are compared afterwards.
    const engine::CanvasRect left = node("GO_SideMenu").worldRect();
    EXPECT_LT(left.center().x, screen.center().x);
    EXPECT_GE(left.left, screen.left);
    ASSERT_TRUE(app().tap("Image_Etc1").ok());
    const engine::CanvasRect right = node("GO_SideMenu").worldRect();
    EXPECT_GT(right.center().x, screen.center().x);
    EXPECT_LE(right.right(), screen.right());
    // The second object lies 300 units higher than the first, and the menu must follow it up as
    // well as across.
    EXPECT_GT(right.center().y, left.center().y);
    // The menu's buttons are free to tap (nothing in front of them).
    ASSERT_TRUE(app().tap("OnClickMirror").ok());
    // The second item was the last one tapped, so its flag at index 1 is the one that turns.
    EXPECT_TRUE(model().mirrors(kEtc)[1]);
    // An object at the screen's edge is not hidden under the menu: it stands beside it.
    for (float x : {screen.left + 60, screen.right() - 60}) {
        SCOPED_TRACE(x);
        // At 60 units from the edge there is no room for the menu on the outer side, so it has to
        // stand on the inner side to keep within the screen without covering the object.
        putAt(*model().objects(kEtc)[0], {x, 300});
        select(*model().objects(kEtc)[0]);
        const engine::CanvasRect menu = node("GO_SideMenu").worldRect();
        const engine::CanvasRect object = model().objects(kEtc)[0]->worldRect();
        EXPECT_FALSE(menu.overlaps(object));
        EXPECT_GE(menu.left, screen.left);
        EXPECT_LE(menu.right(), screen.right());
    }
    // A press on the bare background closes it.
    ASSERT_TRUE(app().visible("GO_SideMenu"));
    // The point is clear of both items, which lie at heights 300 and 500, so the press finds only
    // the background.
    pointer(platform::PointerPhase::Down, {0, -100});
    pointer(platform::PointerPhase::Up, {0, -100});
    EXPECT_FALSE(app().visible("GO_SideMenu"));
    EXPECT_FALSE(model().objects(kEtc)[0]->find("Image_Line")->activeSelf());
}

TEST_F(SceneDragTest, LayerButtonsMoveWithinTheContainerAndStopAtItsEnds) {
    openScene();
    addItems(kEtc, 2);
    addItems(kPet, 1);
    addItems(kCartoon, 2);
    struct Case {
        const char* name;
        int category, index;
        bool up;
        std::vector<std::string> scene, cartoon;
    };
    const std::vector<std::string> scene0{"Image_Etc0", "Image_Etc1", "Image_Pet0"};
    const std::vector<std::string> cartoon0{"Image_Cartoon0", "Image_Cartoon1"};
    // The cases build on one another, as nothing is reset between them. The first three ask for a
    // move past an end and leave both lists as they were. The fourth swaps Image_Etc1 with
    // Image_Pet0, and the fifth expects that order still in the scene while the two effects swap.
    // Changing the order of the cases changes what each must expect.
    const Case cases[] = {
        {"up on the front-most", kPet, 0, true, scene0, cartoon0},
        {"down on the back-most", kEtc, 0, false, scene0, cartoon0},
        {"up on the front-most effect", kCartoon, 1, true, scene0, cartoon0},
        {"up in the middle", kEtc, 1, true, {"Image_Etc0", "Image_Pet0", "Image_Etc1"}, cartoon0},
        {"down on the front-most effect", kCartoon, 1, false, {"Image_Etc0", "Image_Pet0", "Image_Etc1"},
         {"Image_Cartoon1", "Image_Cartoon0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        select(*model().objects(c.category)[static_cast<std::size_t>(c.index)]);
        const int clicks = logCount("sound click");
        if (c.up) editor().onClickLayerUp();
        else editor().onClickLayerDown();
        // The click sounds even when the object is already at the end and nothing moves.
        EXPECT_EQ(logCount("sound click"), clicks + 1);
        EXPECT_EQ(childNames(*model().containers().GO_Scene), c.scene);
        EXPECT_EQ(childNames(*model().containers().GO_Cartoon), c.cartoon);
        // The keys belong to the places, not to the objects: after a swap they still run in order
        // from the container's first key. Items and pets share one run of keys, and effects keep
        // their own from 300.
        EXPECT_EQ(zs(*model().containers().GO_Scene), (std::vector<float>{0, 1, 2}));
        EXPECT_EQ(zs(*model().containers().GO_Cartoon), (std::vector<float>{300, 301}));
    }
}

TEST_F(SceneDragTest, MirroringABubbleTwiceLeavesItAndItsTextAsTheyWere) {
    openScene();
    addItems(kEtc, 1);
    addItems(kSpeechBubble, 2);
    // The second of two bubbles, so that a flag set at the wrong index shows; the item added
    // before them shows a flag set in the wrong category.
    engine::Node& bubble = *model().objects(kSpeechBubble)[1];
    auto& text = SceneObject::textFieldOf(bubble)->node();
    select(bubble);
    editor().onClickMirror();
    EXPECT_EQ(bubble.scale(), (Vec2{-1, 1}));
    EXPECT_EQ(text.scale(), (Vec2{-1, 1}));  // the two flips cancel: the words read normally
    EXPECT_EQ(model().mirrors(kSpeechBubble), (std::vector<bool>{false, true}));
    editor().onClickMirror();
    EXPECT_EQ(bubble.scale(), (Vec2{1, 1}));
    EXPECT_EQ(text.scale(), (Vec2{1, 1}));
    EXPECT_EQ(model().mirrors(kSpeechBubble), (std::vector<bool>{false, false}));
    EXPECT_EQ(model().mirrors(kEtc), (std::vector<bool>{false}));
}

TEST_F(SceneDragTest, NothingIsHeldWhileAWindowIsOpenOrWhereNoObjectLies) {
    openScene();
    addItems(kEtc, 1);
    putAt(*model().objects(kEtc)[0], {0, 300});
    // A window's flag is enough: the press reaches the object, which ignores it.
    for (core::Window window : {core::Window::Setting, core::Window::Info, core::Window::Tutorial, core::Window::MoreApps,
                                core::Window::SaveLoad}) {
        global().setWindowOpen(window, true);
        pointer(PointerPhase::Down, {0, 300});
        EXPECT_EQ(held(), nullptr);
        pointer(PointerPhase::Up, {0, 300});
        EXPECT_EQ(model().objects(kEtc)[0]->parent(), model().containers().GO_Scene);
        // Cleared before the next window, so each flag is tested alone. One left set would also
        // make the press on the empty place below hold nothing for the wrong reason.
        global().setWindowOpen(window, false);
    }
    pointer(PointerPhase::Down, {400, 700});
    EXPECT_EQ(held(), nullptr);
    EXPECT_FALSE(app().visible("GO_TrashArea"));
    pointer(PointerPhase::Up, {400, 700});
}

} // namespace
} // namespace bb::testing
