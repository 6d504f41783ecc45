// The avatar editor's undo and redo, through taps on the real screen: each kind of change is one
// step that undo takes back and redo gives again exactly as it was drawn; a change that changes
// nothing is no step; the history holds 100 steps; a new change ends what could be redone; the
// keys; and the history kept for the same avatar across a visit to the scene maker.
#include "EditorFixture.h"

#include "engine/Button.h"

#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace bb::testing {
namespace {

using avatar::ColourSlot;
using engine::Node;

/// Everything the figure draws with, layer by layer: what a step must give back exactly.
struct LayerLook {
    std::string name, picture;
    bool shown;
    float opacity;
    Color colour;
    int order;
    /// The place in the drawing of the whole figure.
    std::size_t sibling;
    Vec3 position;
    Vec2 size;
    bool operator==(const LayerLook&) const = default;
};

struct FigureLook {
    std::vector<LayerLook> layers;
    Vec2 rootScale;
    bool operator==(const FigureLook&) const = default;
};

class AvatarUndo : public EditorFixture {
protected:
    /// What is drawn, in the order it is drawn: the shown layers as the tree walk meets them.
    /// A hidden layer counts only as hidden (its picture and place draw nothing).
    FigureLook drawn() {
        FigureLook look{{}, figure().root().scale()};
        std::map<const Node*, std::size_t> drawOrder;
        std::function<void(const Node&)> walk = [&](const Node& n) {
            for (std::size_t k = 0; k < n.childCount(); ++k) {
                const Node& child = n.child(k);
                if (!child.activeInHierarchy()) continue;
                drawOrder.emplace(&child, drawOrder.size());
                walk(child);
            }
        };
        walk(figure().root());
        for (const auto& [name, n] : figure().layers()) {
            const auto* img = n->get<engine::Image>();
            const auto at = drawOrder.find(n);
            if (at == drawOrder.end()) look.layers.push_back({name, "", false, 0, {}, 0, 0, {}, {}});
            else
                look.layers.push_back({name, img->picture(), true, n->opacity(), img->color(), figure().drawingOrder(*n),
                                       at->second, n->position(), n->size()});
        }
        return look;
    }
    /// The first layer that differs, for a readable failure.
    static std::string firstDifference(const FigureLook& a, const FigureLook& b) {
        if (a.rootScale != b.rootScale) return "the mirror";
        for (std::size_t i = 0; i < a.layers.size() && i < b.layers.size(); ++i)
            if (!(a.layers[i] == b.layers[i])) {
                const LayerLook &x = a.layers[i], &y = b.layers[i];
                return x.name + " (" + x.picture + " / " + y.picture + ", shown " + std::to_string(x.shown) + " / " +
                       std::to_string(y.shown) + ", order " + std::to_string(x.order) + " / " + std::to_string(y.order) +
                       ", sibling " + std::to_string(x.sibling) + " / " + std::to_string(y.sibling) + ", opacity " +
                       std::to_string(x.opacity) + " / " + std::to_string(y.opacity) + ")";
            }
        return a == b ? "nothing" : "the layer count";
    }
    bool enabled(const std::string& button) { return node(button).get<engine::Button>()->interactable(); }
    std::size_t steps() { return editor().history().undoCount(); }
    void resetFromMenu() {
        tap("OnClickMenu");
        tap("OnClickInit");
        tap("GO_ButtonAccept");
        app().advance(0.5);
    }
};

TEST_F(AvatarUndo, EveryKindOfChangeIsOneStepThatUndoAndRedoGiveBackAsDrawn) {
    openEditor(0);
    EXPECT_FALSE(enabled("GO_ButtonUndo"));
    EXPECT_FALSE(enabled("GO_ButtonRedo"));
    struct Case {
        const char* kind;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"a part", [&] { tapCategory(3); tapItem("GO_Category3", 2); }},
        {"a hood over the hair", [&] { tapItem("GO_Category3", 8); }},
        {"a face that shows the hair", [&] { tapItem("GO_Category3", 1); }},
        {"a pose", [&] { tapCategory(9); tapItem("GO_Category9", 3); }},
        {"a hat", [&] { tapCategory(12); tapItem("GO_Category12", 4); }},
        {"a colour", [&] { tap("GO_ButtonColor"); tapItem("GO_CategoryColorSkin", 4); }},
        {"the eyes' colour", [&] { tap("OnClickColorTab(1)"); tapItem("GO_CategoryColorEye", 3); }},
        {"the hat's colour", [&] { tap("OnClickColorTab(8)"); tapItem("GO_CategoryColorPose", 5); }},
        {"a layer switch", [&] { tap("GO_ButtonColor"); tapCategory(0); tap("GO_ButtonLayer"); }},
        {"a removal", [&] { tapCategory(2); tap("GO_ButtonDelete"); }},
        {"the mirror", [&] { tap("GO_ButtonMirror"); }},
        {"a surprise", [&] { tap("OnClickSurprise"); }},
        {"a reset", [&] { resetFromMenu(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const FigureLook before = drawn();
        const std::size_t stepsBefore = steps();
        c.change();
        app().frames(1);
        const FigureLook after = drawn();
        ASSERT_NE(before, after) << "the change shows";
        EXPECT_EQ(steps(), stepsBefore + 1);
        EXPECT_TRUE(enabled("GO_ButtonUndo"));
        EXPECT_FALSE(enabled("GO_ButtonRedo"));

        tap("OnClickUndo");
        EXPECT_EQ(drawn(), before) << firstDifference(drawn(), before);
        EXPECT_TRUE(enabled("GO_ButtonRedo"));
        tap("OnClickRedo");
        EXPECT_EQ(drawn(), after) << firstDifference(drawn(), after);
        EXPECT_FALSE(enabled("GO_ButtonRedo"));
    }
    // All the way back is the figure the editor opened with, and nothing further back.
    while (enabled("GO_ButtonUndo")) tap("OnClickUndo");
    EXPECT_EQ(steps(), 0u);
    EXPECT_EQ(editor().history().redoCount(), cases.size());
}

TEST_F(AvatarUndo, AChangeThatChangesNothingIsNoStep) {
    openEditor(0);
    tapCategory(3);
    tapItem("GO_Category3", 2);
    ASSERT_EQ(steps(), 1u);
    const std::vector<std::tuple<const char*, std::function<void()>>> nothing = {
        {"the part worn already", [&] { tapItem("GO_Category3", 2); }},
        {"the remove button where nothing comes off", [&] { tap("GO_ButtonDelete"); }},
        {"the layer button where there is no switch", [&] { tap("GO_ButtonLayer"); }},
        {"a tab", [&] { tapCategory(2); }},
        {"the colour window", [&] { tap("GO_ButtonColor"); }},
        {"the colour worn already", [&] { tapItem("GO_CategoryColorSkin", figure().colourIndex(ColourSlot::Skin)); }},
        {"the reset of a new figure's look", [&] {
             tap("OnClickUndo");
             resetFromMenu();
         }},
    };
    for (const auto& [what, act] : nothing) {
        const std::size_t before = steps();
        act();
        EXPECT_LE(steps(), before) << what;
    }
    EXPECT_EQ(steps(), 0u);
    EXPECT_TRUE(enabled("GO_ButtonRedo")) << "nothing done since the undo, so the step is still there to redo";
}

TEST_F(AvatarUndo, TheHistoryHoldsAHundredStepsAndANewChangeEndsTheRedo) {
    openEditor(0);
    tap("GO_ButtonColor");
    // 120 colour changes, alternating between two skins: the oldest 20 are forgotten.
    for (int i = 0; i < 120; ++i) tapItem("GO_CategoryColorSkin", 1 + i % 2);
    EXPECT_EQ(steps(), 100u);
    for (int i = 0; i < 100; ++i) tap("OnClickUndo");
    EXPECT_FALSE(enabled("GO_ButtonUndo"));
    EXPECT_EQ(figure().colourIndex(ColourSlot::Skin), 2) << "the look after the 20th change";
    EXPECT_EQ(editor().history().redoCount(), 100u);

    tap("OnClickRedo");
    tap("OnClickRedo");
    tapItem("GO_CategoryColorSkin", 5);
    EXPECT_FALSE(enabled("GO_ButtonRedo"));
    EXPECT_EQ(steps(), 3u);
    tap("OnClickRedo");
    EXPECT_EQ(figure().colourIndex(ColourSlot::Skin), 5);
}

TEST_F(AvatarUndo, TheKeysStepOnlyWhileNothingElseHasThem) {
    openEditor(0);
    tap("GO_ButtonMirror");
    ASSERT_TRUE(editor().mirrored());
    ASSERT_TRUE(app().key("CTRL+Z").ok());
    EXPECT_FALSE(editor().mirrored());
    ASSERT_TRUE(app().key("CTRL+SHIFT+Z").ok());
    EXPECT_TRUE(editor().mirrored());
    ASSERT_TRUE(app().key("CTRL+Z").ok());
    ASSERT_TRUE(app().key("CTRL+Y").ok());
    EXPECT_TRUE(editor().mirrored());

    // The menu, then the settings window in front: the keys are theirs.
    tap("OnClickMenu");
    ASSERT_TRUE(app().key("CTRL+Z").ok());
    EXPECT_TRUE(editor().mirrored());
    tap("OnClickSetting");
    app().advance(0.5);
    ASSERT_TRUE(app().key("CTRL+Z").ok());
    EXPECT_TRUE(editor().mirrored());
}

TEST_F(AvatarUndo, TheSameAvatarTakesUpItsHistoryAfterTheSceneMakerAndANewOneStartsAfresh) {
    openEditor(0);
    tapCategory(3);
    tapItem("GO_Category3", 2);
    tapItem("GO_Category3", 4);
    saveAndLeave();
    const ASaveData saved = readAvatar(0);

    // Edited again from the scene maker: the two steps are there.
    global().handOver().avatar = 0;
    ASSERT_TRUE(engine().screens().loadNow("05.Avatar"));
    app().frames(2);
    ASSERT_EQ(steps(), 2u);
    tap("GO_ButtonMirror");
    tap("OnClickUndo");
    tap("OnClickUndo");
    EXPECT_EQ(figure().codeOf(figure().baseLayer(avatar::Category::Face)), figure().entries(avatar::Category::Face)[2].sCode);

    // Avatar 0 again, but its file was changed in the meantime (another avatar in its place):
    // the old steps belong to a look that is gone, so the history starts again.
    ASaveData other = saved;
    other.bMirror = !saved.bMirror;
    ASSERT_TRUE(avatars().write(0, encode(other)).ok());
    ASSERT_TRUE(engine().screens().loadNow("04.Scene"));
    global().handOver().avatar = 0;
    ASSERT_TRUE(engine().screens().loadNow("05.Avatar"));
    app().frames(2);
    EXPECT_EQ(steps(), 0u);
    EXPECT_FALSE(enabled("GO_ButtonUndo"));

    // A new avatar, after the last one, starts with nothing to undo.
    tap("GO_ButtonMirror");
    ASSERT_EQ(steps(), 1u);
    ASSERT_TRUE(engine().screens().loadNow("04.Scene"));
    global().handOver().avatar = 1;
    ASSERT_TRUE(engine().screens().loadNow("05.Avatar"));
    app().frames(2);
    EXPECT_EQ(steps(), 0u);
    EXPECT_FALSE(enabled("GO_ButtonUndo"));
    EXPECT_FALSE(enabled("GO_ButtonRedo"));
}

} // namespace
} // namespace bb::testing
