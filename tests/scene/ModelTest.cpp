// The scene's objects as the model holds them: lists, names, stacking keys, limits and backdrop.
#include "scene/SceneFixture.h"

#include "engine/FrameAnimation.h"
#include "engine/HitArea.h"
#include "engine/TextInput.h"

#include <algorithm>

namespace bb::testing {
namespace {

using namespace scene;
using namespace composition;

// The tests reach the model through taps on the grid, through the editor and directly, then
// compare its lists with the node tree. An object stands in its kind's list, has a mirror flag at
// the same index of a parallel list, and is a child of one of the containers. List order decides
// the number in its name, while sibling order decides its stacking key, so a layer change moves
// the node without renaming it. Checks often follow a change with no frame in between, so lists
// and tree must already agree when the call returns.
class SceneModelTest : public SceneFixture {};

TEST_F(SceneModelTest, TheScreenOpensEmptyOnBackgroundZero) {
    openScene();
    auto& m = model();
    // -1 means that none is chosen. Preset and background exclude each other: choosing one sets
    // the other to -1, while 0 is a real first entry.
    EXPECT_EQ(m.document().preset(), -1);
    EXPECT_EQ(m.document().background(), 0);
    EXPECT_EQ(m.limitOf(kAvatar), 20);
    EXPECT_EQ(m.limitOf(kEtc), 100);
    EXPECT_EQ(m.fontColour(), (Color{0, 0, 0, 0}));
    EXPECT_TRUE(m.objects(kEtc).empty());
    EXPECT_EQ(editor().selectedCategory(), Category::Avatars);
    EXPECT_TRUE(app().visible("GO_Category0"));
    EXPECT_FALSE(app().visible("GO_TrashArea"));
    EXPECT_FALSE(app().visible("GO_SideMenu"));
}

TEST_F(SceneModelTest, AnItemTappedInTheGridEntersTheSceneDressedFromItsEntry) {
    openScene();
    addItem(3, 5);
    auto& m = model();
    ASSERT_EQ(m.objects(kEtc).size(), 1u);
    ASSERT_EQ(m.mirrors(kEtc).size(), 1u);
    const engine::Node& item = *m.objects(kEtc)[0];
    // A kind's catalogue sits at its category number less 2, so category 3 reads catalogue 1.
    const auto& entry = m.catalogues()[1].Llist[5];
    EXPECT_EQ(item.name(), "Image_Etc0");
    EXPECT_EQ(item.tag(), "Etc");
    EXPECT_EQ(item.parent(), m.containers().GO_Scene);
    EXPECT_EQ(SceneModel::shownNameOf(item), "D0050");
    EXPECT_EQ(item.size(), (Vec2{float(entry.iWidth), float(entry.iHeight)}));
    EXPECT_EQ(item.position2(), (Vec2{float(entry.iXPosition), float(entry.iYPosition)}));
    EXPECT_EQ(logCount("sound click"), 2);  // the category, then the item
}

TEST_F(SceneModelTest, EachKindIsCountedApartAgainstItsOwnLimit) {
    openScene();
    // Added straight through the editor, so the hundred items need no taps and no frames.
    addItems(kEtc, 100);
    ASSERT_EQ(model().objects(kEtc).size(), 100u);
    const int warnings = logCount("sound warning");
    editor().addItem(Category::Items, 0);
    EXPECT_EQ(model().objects(kEtc).size(), 100u);
    // A refused item must leave the flags alone as well: they are matched to the objects by index,
    // so one flag too many would put the two lists out of step.
    EXPECT_EQ(model().mirrors(kEtc).size(), 100u);
    EXPECT_TRUE(app().visible("GO_WindowInfo"));
    EXPECT_EQ(info().shownText(), "You can place up to 100 items of this kind at once.");
    EXPECT_EQ(logCount("sound warning"), warnings + 1);
    // The notice is closed first, so that the last check can tell whether the animals raised one
    // of their own.
    answer("GO_ButtonOkay");
    // Animals have a limit of their own.
    addItems(kPet, 3);
    EXPECT_EQ(model().objects(kPet).size(), 3u);
    EXPECT_FALSE(app().visible("GO_WindowInfo"));
}

TEST_F(SceneModelTest, RemovingOneObjectRenamesTheRestOfItsKindInListOrder) {
    openScene();
    addItems(kEtc, 5);
    addItems(kPet, 1);
    auto& m = model();
    engine::Node* fourth = m.objects(kEtc)[3];
    // The mirror flag marks the fourth item so that it can be followed. The flags are false,
    // false, false, true, false before the removal; taking out index 2 must move the true from
    // index 3 to index 2.
    m.toggleMirror(*fourth);
    ASSERT_TRUE(m.remove(node("Image_Etc2")));
    EXPECT_EQ(names(m.objects(kEtc)), (std::vector<std::string>{"Image_Etc0", "Image_Etc1", "Image_Etc2", "Image_Etc3"}));
    // The same node, formerly Image_Etc3, now answers to Image_Etc2. Names shift on removal, so
    // code that has to keep hold of an object needs its pointer, not its name.
    EXPECT_EQ(m.objects(kEtc)[2], fourth);
    EXPECT_EQ(m.mirrors(kEtc), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(names(m.objects(kPet)), (std::vector<std::string>{"Image_Pet0"}));
    EXPECT_EQ(childNames(*m.containers().GO_Scene),
              (std::vector<std::string>{"Image_Etc0", "Image_Etc1", "Image_Etc2", "Image_Etc3", "Image_Pet0"}));
    // The keys close up along with the siblings: the animal stood sixth with key 5 and now stands
    // fifth with key 4.
    EXPECT_EQ(zs(*m.containers().GO_Scene), (std::vector<float>{0, 1, 2, 3, 4}));
}

TEST_F(SceneModelTest, StackingKeysAreSiblingIndicesWithEffectsFrom300AndLettersFrom400) {
    openScene();
    addItems(kEtc, 2);
    addItems(kPet, 1);
    addItems(kSpeechBubble, 1);
    addItems(kCartoon, 2);
    addItems(kFont, 3);
    auto& m = model();
    // A layer change in each container, through the side menu.
    select(*m.objects(kPet)[0]);
    // The layer buttons act on the selected object, hence the select before each. One step down
    // swaps the animal with Image_Etc1, the sibling just before it, although the two are of
    // different kinds: they share a container.
    editor().onClickLayerDown();
    select(*m.objects(kCartoon)[0]);
    editor().onClickLayerUp();
    select(*m.objects(kFont)[2]);
    editor().onClickLayerDown();
    EXPECT_EQ(childNames(*m.containers().GO_Scene),
              (std::vector<std::string>{"Image_Etc0", "Image_Pet0", "Image_Etc1", "Image_SpeechBubble0"}));
    EXPECT_EQ(zs(*m.containers().GO_Scene), (std::vector<float>{0, 1, 2, 3}));
    EXPECT_EQ(childNames(*m.containers().GO_Cartoon), (std::vector<std::string>{"Image_Cartoon1", "Image_Cartoon0"}));
    // The key is the container's base plus the sibling index, here 300 + 0 and 300 + 1.
    // Image_Cartoon0 moved up one step and so holds 301, its name unchanged.
    EXPECT_EQ(zs(*m.containers().GO_Cartoon), (std::vector<float>{300, 301}));
    EXPECT_EQ(childNames(*m.containers().GO_Font), (std::vector<std::string>{"Image_Font0", "Image_Font2", "Image_Font1"}));
    EXPECT_EQ(zs(*m.containers().GO_Font), (std::vector<float>{400, 401, 402}));
    // The placed record must follow the node: the third letter moved down from sibling 2 to
    // sibling 1, which gives 400 + 1, though it is still third in its list.
    EXPECT_EQ(m.placedOf(*m.objects(kFont)[2])->z, 401);
}

TEST_F(SceneModelTest, ABackgroundAfterAPresetRemovesThePreset) {
    openScene();
    auto& m = model();
    editor().onClickCategory(kPreset);
    editor().onClickPreset(2);
    ASSERT_NE(m.presetNode(), nullptr);
    EXPECT_EQ(m.document().preset(), 2);
    EXPECT_EQ(m.document().background(), -1);
    // The preset goes in as first child, ahead of the background node, which is only switched off
    // and stays in the container for a later background to use.
    EXPECT_EQ(m.containers().GO_CanvasBackground->child(0).name(), "GO_Preset");
    EXPECT_FALSE(m.containers().GO_Background->activeSelf());
    // A second preset replaces the first.
    editor().onClickPreset(1);
    app().frames(1);
    EXPECT_EQ(m.document().preset(), 1);
    // The full list of children is compared, so a first preset left behind by the second would
    // show up here.
    EXPECT_EQ(childNames(*m.containers().GO_CanvasBackground), (std::vector<std::string>{"GO_Preset", "GO_Background"}));
    editor().onClickBackground(3);
    app().frames(1);
    EXPECT_EQ(m.presetNode(), nullptr);
    EXPECT_EQ(m.document().preset(), -1);
    EXPECT_EQ(m.document().background(), 3);
    EXPECT_TRUE(m.containers().GO_Background->activeSelf());
    EXPECT_EQ(childNames(*m.containers().GO_CanvasBackground), (std::vector<std::string>{"GO_Background"}));
}

TEST_F(SceneModelTest, BackgroundsShowTheirPictureTheTintedSurfaceOrTheirAnimation) {
    openScene();
    auto& m = model();
    const auto& list = m.catalogues()[0].Llist;
    // Searched for rather than fixed, so the test holds when the catalogue is reordered. A code
    // starting with '#' is a plain colour; one starting with 'C' whose fifth character is not '0'
    // is animated.
    int colour = -1, animated = -1;
    for (int i = 0; i < int(list.size()); ++i) {
        if (colour < 0 && list[i].sCode.front() == '#') colour = i;
        if (animated < 0 && list[i].sCode.front() == 'C' && list[i].sCode[4] != '0') animated = i;
    }
    // Both must be found before going on, since a leftover -1 would be used as an index into the
    // list.
    ASSERT_GE(colour, 0);
    ASSERT_GE(animated, 0);
    engine::Node& bg = *m.containers().GO_Background;
    auto& image = *bg.get<engine::Image>();

    // The three kinds are applied one after another to the same node, so each has to undo what the
    // last one set: the animation must take off the tint, and the still picture must remove the
    // animation.
    m.applyBackground(colour);
    Color expected;
    ASSERT_TRUE(parseHtmlColor(list[colour].sCode.c_str(), expected));
    EXPECT_EQ(image.picture(), "SA_UI/093");
    EXPECT_EQ(image.color(), expected);
    EXPECT_EQ(m.backgroundColour(), expected);
    EXPECT_EQ(image.mode(), engine::ImageMode::Filled);
    EXPECT_FALSE(image.cover());
    EXPECT_EQ(bg.get<engine::FrameAnimation>(), nullptr);

    m.applyBackground(animated);
    ASSERT_NE(bg.get<engine::FrameAnimation>(), nullptr);
    EXPECT_EQ(bg.get<engine::FrameAnimation>()->frames(), "ImagesAni/C/" + list[animated].sCode);
    // White leaves the frames in their own colours; the tint of the colour applied before would
    // otherwise stain them.
    EXPECT_EQ(image.color(), Color::white());
    EXPECT_TRUE(image.cover());

    m.applyBackground(1);
    EXPECT_EQ(bg.get<engine::FrameAnimation>(), nullptr);
    EXPECT_EQ(image.picture(), "Scene/C/" + list[1].sCode);
    EXPECT_EQ(m.document().background(), 1);
    EXPECT_EQ(m.backgroundColour(), expected);  // the last colour applied stays
}

TEST_F(SceneModelTest, SpeechBubbleThreeTakesEntriesSixAndSeven) {
    openScene();
    addItem(kSpeechBubble, 3);
    auto& m = model();
    ASSERT_EQ(m.objects(kSpeechBubble).size(), 1u);
    const engine::Node& bubble = *m.objects(kSpeechBubble)[0];
    const auto& list = m.catalogues()[kSpeechBubble - 2].Llist;
    // A bubble takes two neighbouring entries, the body at twice its grid index and the text field
    // right after it: index 3 gives 6 and 7.
    const auto& body = list[6];
    const auto& field = list[7];
    EXPECT_EQ(SceneModel::shownNameOf(bubble), body.sCode);
    EXPECT_EQ(bubble.size(), (Vec2{float(body.iWidth), float(body.iHeight)}));
    EXPECT_EQ(bubble.position2(), (Vec2{float(body.iXPosition), float(body.iYPosition)}));
    const auto* input = SceneObject::textFieldOf(bubble);
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->node().size(), (Vec2{float(field.iWidth), float(field.iHeight)}));
    EXPECT_EQ(input->node().position2(), (Vec2{float(field.iXPosition), float(field.iYPosition)}));
    Color colour;
    // In a field's entry the code is an HTML colour, not a picture, and placing the bubble makes
    // it the model's font colour.
    ASSERT_TRUE(parseHtmlColor(field.sCode.c_str(), colour));
    EXPECT_EQ(m.fontColour(), colour);
    // A new bubble's field does not take input yet; the fixture's typeInto switches it on before
    // giving it the focus.
    EXPECT_FALSE(input->interactable());
}

TEST_F(SceneModelTest, AnAnimatedItemKeepsItsCodeAsItsShownNameWhileItPlays) {
    openScene();
    auto& m = model();
    const auto& list = m.catalogues()[kEtc - 2].Llist;
    int animated = -1;
    // The fifth character tells the two sorts apart: "D0050" ends in '0' and is a still picture,
    // so the first code with another character there is taken.
    for (int i = 0; i < int(list.size()) && animated < 0; ++i)
        if (list[i].sCode[4] != '0') animated = i;
    ASSERT_GE(animated, 0);
    addItems(kEtc, 1, animated);
    const engine::Node& item = *m.objects(kEtc)[0];
    const auto* animation = item.get<engine::FrameAnimation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->frames(), "ImagesAni/D/" + list[animated].sCode);
    std::vector<int> frames;
    for (int i = 0; i < 4; ++i) {
        app().advance(0.25);
        frames.push_back(animation->currentFrame());
        // The frames change the picture on show, but the name must stay the code: the object's
        // kind is worked out from it, as the next check does.
        EXPECT_EQ(SceneModel::shownNameOf(item), list[animated].sCode);
        EXPECT_EQ(kindOfShownName(SceneModel::shownNameOf(item)), kEtc);
    }
    // The count reaches 4 only if the four samples, a quarter of a second apart, caught the same
    // frame; a single different one is enough to pass.
    EXPECT_NE(std::count(frames.begin(), frames.end(), frames.front()), 4) << "the animation does not play";
}

TEST_F(SceneModelTest, ClearingRemovesEveryObjectAndKeepsTheBackdrop) {
    openScene();
    placeAvatar();
    for (int c : {kEtc, kPet, kCartoon, kSpeechBubble, kFont}) addItems(c, 2);
    editor().onClickPreset(0);
    auto& m = model();
    m.initMultiItems();
    for (int c : {kAvatar, kEtc, kPet, kCartoon, kSpeechBubble, kFont}) {
        EXPECT_TRUE(m.objects(c).empty()) << c;
        EXPECT_TRUE(m.mirrors(c).empty()) << c;
    }
    // Counted in the tree as well as in the lists, and without running a frame, so the nodes must
    // have left their containers by the time the call returns.
    EXPECT_EQ(m.containers().GO_Scene->childCount() + m.containers().GO_Cartoon->childCount() + m.containers().GO_Font->childCount(), 0u);
    EXPECT_EQ(m.document().preset(), 0);
}

} // namespace
} // namespace bb::testing
