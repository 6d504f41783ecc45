// The scene's undo history: each kind of change is one step that undo takes back and redo
// brings again, exactly; the history keeps its last 100 steps; a new change ends what could be
// redone; and a redo that would pass a limit is seen before it shows.
#include "composition/SceneHistory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace bb::composition {
namespace {

using K = ObjectKind;

// Designated initialisers have to follow the order in which PlacedObject declares its members; the
// ones left out, such as scale and rotation, take their defaults.
PlacedObject item(K kind, std::string code, Vec2 at) {
    return {.kind = kind, .code = std::move(code), .position = at};
}

/// A scene with one object of most kinds, on background 2.
SceneDocument busyScene() {
    // The cases further down address objects by their order of placing: 0 the avatar, 1 and 2 the
    // items, 3 the animal, 4 the bubble, 5 the letter. Placing something in between shifts those
    // numbers.
    SceneDocument d;
    d.setBackground(2);
    // The size and the turn differ from 1 and 0 so that the "reset size" case has something to
    // change.
    d.place({.kind = K::Avatar,
             .picture = std::make_shared<const std::string>("iVBORw0"),
             .position = {100, 200},
             .scale = 1.5f,
             .rotation = 20});
    d.place(item(K::Item, "D0050", {300, 400}));
    d.place(item(K::Item, "D0051", {320, 420}));
    d.place(item(K::Animal, "E0161", {-50, 10}));
    d.place(item(K::Bubble, "G0001", {0, 700}));
    d.place(item(K::Letter, "H0003", {10, -600}));
    return d;
}

// Each case gets its own scene and its own history, so no case leans on the steps of another.
// Whole documents are compared, which catches a step that brings back the object but loses, say,
// its layer.
TEST(SceneHistory, EveryKindOfChangeIsOneStepThatUndoAndRedoGiveBackExactly) {
    struct Case {
        const char* what;
        std::function<void(SceneDocument&)> change;
    };
    const Case cases[] = {
        {"place", [](SceneDocument& d) { d.place(item(K::Cartoon, "F0002", {5, 5})); }},
        {"move", [](SceneDocument& d) { d.moveTo(1, {-200, 250}); }},
        {"layer up", [](SceneDocument& d) { d.raise(1); }},
        {"layer down", [](SceneDocument& d) { d.lower(2); }},
        {"mirror", [](SceneDocument& d) { d.setMirrored(3, true); }},
        {"trash", [](SceneDocument& d) { d.remove(0); }},
        {"delete-all", [](SceneDocument& d) { d.removeKind(K::Item); }},
        {"reset's clearing", [](SceneDocument& d) { d.clearObjects(); }},
        {"background", [](SceneDocument& d) { d.setBackground(5); }},
        {"preset", [](SceneDocument& d) { d.setPreset(1); }},
        {"bubble text", [](SceneDocument& d) { d.setText(4, "hello there"); }},
        {"pinch: size, turn and place", [](SceneDocument& d) {
             // Two edits before a single record make one step, because the history learns of a
             // change when the finished scene is handed to it.
             d.setSizeAndTurn(1, 2.5f, -35);
             d.moveTo(1, {280, 390});
         }},
        {"wheel: size", [](SceneDocument& d) { d.setSizeAndTurn(3, 1.331f, 0); }},
        {"wheel with Shift: turn", [](SceneDocument& d) { d.setSizeAndTurn(3, 1, 45); }},
        {"duplicate", [](SceneDocument& d) { d.duplicate(0, {60, -60}); }},
        {"reset size", [](SceneDocument& d) { d.setSizeAndTurn(0, 1, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SceneDocument before = busyScene();
        SceneHistory history(before);
        SceneDocument after = before;
        c.change(after);
        // A change without effect would be refused by record, so this stops such a case here,
        // where the message names the cause.
        ASSERT_NE(after, before) << "the change changes the scene";
        EXPECT_TRUE(history.record(after));
        EXPECT_EQ(history.undoCount(), 1u);
        EXPECT_FALSE(history.canRedo());

        ASSERT_TRUE(history.undo());
        EXPECT_EQ(history.current(), before);
        EXPECT_FALSE(history.canUndo());
        ASSERT_TRUE(history.redo());
        EXPECT_EQ(history.current(), after);
        // The single step has been redone already; a further redo reports false.
        EXPECT_FALSE(history.redo());
    }
}

// The two scenes are built separately, so their avatar pictures are equal strings behind different
// pointers. Comparing those pointers instead of the text would count a step here.
TEST(SceneHistory, AChangeThatChangesNothingIsNoStep) {
    SceneHistory history(busyScene());
    EXPECT_FALSE(history.record(busyScene()));
    EXPECT_FALSE(history.canUndo());
}

TEST(SceneHistory, KeepsTheLast100StepsAndForgetsTheOldestFirst) {
    SceneDocument d;
    SceneHistory history(d);
    ASSERT_EQ(history.capacity(), 100u);
    // After step k the scene holds k items, so the size of a scene tells which step it belongs to.
    for (int k = 1; k <= 130; ++k) {
        d.place(item(K::Item, "D0050", {static_cast<float>(k), 0}));
        history.record(d);
    }
    EXPECT_EQ(history.undoCount(), 100u);
    int undone = 0;
    while (history.undo()) ++undone;
    EXPECT_EQ(undone, 100);
    // The oldest kept is the scene of 30 items: the first 30 steps were forgotten.
    EXPECT_EQ(history.current().size(), 30u);
    // Undoing moves steps over to the redo side without dropping them, so the 100 can be brought
    // back.
    EXPECT_EQ(history.redoCount(), 100u);
}

TEST(SceneHistory, ANewChangeEndsWhatCouldBeRedone) {
    SceneDocument d;
    SceneHistory history(d);
    for (const char* code : {"D0001", "D0002", "D0003"}) {
        d.place(item(K::Item, code, {}));
        history.record(d);
    }
    history.undo();
    history.undo();
    ASSERT_EQ(history.redoCount(), 2u);
    // The new change is built on a copy of the undone scene, which has one item; d still has
    // three.
    SceneDocument other = history.current();
    other.setBackground(7);
    EXPECT_TRUE(history.record(other));
    EXPECT_FALSE(history.canRedo());
    // One step remains from the first placing and one comes from the background: 3 - 2 + 1 = 2.
    EXPECT_EQ(history.undoCount(), 2u);
    ASSERT_TRUE(history.undo());
    EXPECT_EQ(history.current().size(), 1u);
}

TEST(SceneHistory, ANewSceneStartsANewHistory) {
    SceneDocument d = busyScene();
    SceneHistory history;
    // Gives the history a step first, so that the empty undo side below is the work of reset.
    history.record(d);
    history.reset(SceneDocument{});
    EXPECT_FALSE(history.canUndo());
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.current(), SceneDocument{});
}

// Animals and letters count against the items limit, yet the answer names the kind of the object
// itself: a fourth animal with items = 3 gives Animal, not Item.
TEST(SceneHistory, ARedoPastALimitIsSeenByTheKindItPasses) {
    const Limits limits{.avatars = 2, .items = 3};
    struct Case {
        const char* what;
        K kind;
        int count;
        std::optional<K> over;
    };
    const Case cases[] = {
        {"avatars at the limit", K::Avatar, 2, std::nullopt},
        {"one avatar past it", K::Avatar, 3, K::Avatar},
        {"items at the limit", K::Item, 3, std::nullopt},
        {"one animal past it", K::Animal, 4, K::Animal},
        {"one letter past it", K::Letter, 4, K::Letter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneDocument d(limits);
        // Placing does not stop at the limit, which is how a scene of 3 avatars arises under a
        // limit of 2.
        for (int k = 0; k < c.count; ++k) d.place(item(c.kind, "X", {}));
        // The filled scene is recorded once, so one undo leads back to the empty scene and next()
        // holds all the objects.
        SceneHistory history(SceneDocument{limits});
        history.record(d);
        history.undo();
        ASSERT_TRUE(history.canRedo());
        // next() shows the scene a redo would bring while current() is still the undone one, so
        // the limit can be checked before anything changes.
        EXPECT_EQ(kindOverLimit(history.next(), limits), c.over);
    }
}

} // namespace
} // namespace bb::composition
