// The scene's objects as the model holds them: lists, names, stacking keys, limits and backdrop.
#include "scene/SceneFixture.h"

#include "engine/FrameAnimation.h"
#include "engine/HitArea.h"
#include "engine/TextInput.h"

namespace bb::testing {
namespace {

class SceneModelTest : public SceneFixture {};

TEST_F(SceneModelTest, TheScreenOpensEmptyOnBackgroundZero) {
    openScene();
    auto& m = model();
    EXPECT_EQ(m.iPresetIndex, -1);
    EXPECT_EQ(m.iBackgroundIndex, 0);
    EXPECT_EQ(m.iMaxAvatarCount, 20);
    EXPECT_EQ(m.iMaxItemCount, 100);
    EXPECT_EQ(m.C_Font, (Color{0, 0, 0, 0}));
    EXPECT_TRUE(m.L_Etc.empty());
    EXPECT_EQ(editor().iCurrentCategory, 0);
    EXPECT_TRUE(app().visible("GO_Category0"));
    EXPECT_FALSE(app().visible("GO_TrashArea"));
    EXPECT_FALSE(app().visible("GO_SideMenu"));
}

TEST_F(SceneModelTest, AnItemTappedInTheGridEntersTheSceneDressedFromItsEntry) {
    openScene();
    addItem(3, 5);
    auto& m = model();
    ASSERT_EQ(m.L_Etc.size(), 1u);
    ASSERT_EQ(m.L_MEtc.size(), 1u);
    const engine::Node& item = *m.L_Etc[0];
    const auto& entry = m.SD_Data[1].Llist[5];
    EXPECT_EQ(item.name(), "Image_Etc0");
    EXPECT_EQ(item.tag(), "Etc");
    EXPECT_EQ(item.parent(), m.nodes.GO_Scene);
    EXPECT_EQ(SceneModel::shownNameOf(item), "D0050");
    EXPECT_EQ(item.size(), (Vec2{float(entry.iWidth), float(entry.iHeight)}));
    EXPECT_EQ(item.position2(), (Vec2{float(entry.iXPosition), float(entry.iYPosition)}));
    EXPECT_EQ(logCount("sound click"), 2);  // the category, then the item
}

} // namespace
} // namespace bb::testing
