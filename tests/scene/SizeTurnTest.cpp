// Sizing, turning and copying placed objects: two fingers and the wheel, the side menu's reset
// size and duplicate, each one step of the history; copies within the limits only.
#include "scene/SceneFixture.h"

#include "composition/KindTraits.h"
#include "composition/SceneHistory.h"
#include "engine/HitArea.h"
#include "engine/PictureShape.h"

#include <optional>

#include <functional>

namespace bb::testing {
namespace {

using namespace scene;
using namespace composition;

class SceneSizeTurnTest : public SceneFixture {
protected:
    // Reports an object the model does not hold with EXPECT_NE, since gtest's ASSERT macros can
    // only be used in functions that return void.
    const PlacedObject& placed(engine::Node& object) {
        const PlacedObject* p = model().placedOf(object);
        EXPECT_NE(p, nullptr);
        return *p;
    }
};

// The cases run in order on one scene and build on each other: each ends with a redo, so the next
// starts from the size and angle the last one left. Object 0 is the gift and object 1 the pet, in
// the order they are added here, and the duplicate of the last case becomes object 2.
TEST_F(SceneSizeTurnTest, EachGestureAndSideMenuButtonIsOneStepThatUndoTakesBack) {
    openScene();
    addItem(kEtc, 1);
    addItem(kPet, 2);
    struct Case {
        const char* what;
        std::function<void()> setup;
        std::function<void()> act;
        std::function<void(const SceneDocument&)> check;
    };
    const Case cases[] = {
        {"two fingers spread and turn the gift they hold",
         nullptr,
         [this] { ASSERT_TRUE(app().execute("pinch Image_Etc0 2 40")); },
         [](const SceneDocument& d) {
             EXPECT_NEAR(d.object(0).scale, 2, 0.01);
             EXPECT_NEAR(d.object(0).rotation, 40, 0.1);
         }},
        {"two fingers past the largest size stop at it",
         nullptr,
         [this] { ASSERT_TRUE(app().execute("pinch Image_Etc0 9 0")); },
         [](const SceneDocument& d) { EXPECT_EQ(d.object(0).scale, kMaxScale); }},
        {"the wheel grows the pet a step a turn",
         nullptr,
         [this] {
             // Three turns of the wheel grow the pet by a tenth each, 1.1 x 1.1 x 1.1 = 1.331. By
             // the end of the half second below they must have become a single step of the
             // history.
             ASSERT_TRUE(app().execute("wheel Image_Pet0 3"));
             app().advance(0.5);
         },
         [](const SceneDocument& d) { EXPECT_NEAR(d.object(1).scale, 1.331, 0.001); }},
        {"the wheel with Shift turns it",
         nullptr,
         [this] {
             // Two turns back give -30 degrees, so one turn of the wheel with Shift is 15 degrees.
             ASSERT_TRUE(app().execute("wheel Image_Pet0 -2 SHIFT"));
             app().advance(0.5);
         },
         [](const SceneDocument& d) { EXPECT_NEAR(d.object(1).rotation, -30, 0.01); }},
        {"reset size puts the pinched gift back",
         [this] {
             // The pinch belongs to the setup, which runs before the steps are counted. Its own
             // step therefore does not add to the one that the reset must make.
             ASSERT_TRUE(app().execute("pinch Image_Etc0 0.5 -20"));
             select(node("Image_Etc0"));
         },
         [this] { tap("OnClickResetSize"); },
         [](const SceneDocument& d) {
             EXPECT_EQ(d.object(0).scale, 1);
             EXPECT_EQ(d.object(0).rotation, 0);
         }},
        {"duplicate makes a copy in front, a little below and to the right",
         [this] { select(node("Image_Pet0")); },
         [this] { tap("OnClickDuplicate"); },
         [](const SceneDocument& d) {
             // Object 2 exists only if the copy was made, so the count is asserted before the
             // lines below read it.
             ASSERT_EQ(d.count(ObjectKind::Animal), 2u);
             EXPECT_EQ(d.object(2).code, d.object(1).code);
             // The canvas's y axis points up, so -60 puts the copy below the original.
             EXPECT_EQ(d.object(2).position, (d.object(1).position + Vec2{60, -60}));
             EXPECT_GT(d.object(2).z, d.object(1).z);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.setup) c.setup();
        // Taken after the setup, and as a copy of the whole document: the undo must bring back
        // everything, not just the value that the case's own check looks at.
        const SceneDocument before = model().document();
        const std::size_t steps = editor().history().undoCount();
        // An ASSERT that fails inside the lambda leaves only the lambda, so the checks below still
        // run and report as well.
        c.act();
        const SceneDocument after = model().document();
        c.check(after);
        EXPECT_EQ(editor().history().undoCount(), steps + 1) << "one gesture, one step";
        EXPECT_FALSE(app().visible("GO_TrashArea"));
        ASSERT_TRUE(editor().undo());
        EXPECT_EQ(model().document(), before);
        // Besides testing the redo, this leaves the case's effect in the scene for the cases that
        // follow.
        ASSERT_TRUE(editor().redo());
        EXPECT_EQ(model().document(), after);
    }
}

TEST_F(SceneSizeTurnTest, TwoFingersAroundAnObjectNeitherHoldsMoveItWithTheirMidpoint) {
    // Fingers alone (as a second pair would come, with the pointer elsewhere): the object
    // between them follows their midpoint, grows as they spread and turns as they turn.
    openScene();
    addItem(kPet, 2);
    engine::Node& pet = node("Image_Pet0");
    // The gesture is measured around the centre of the hit area, while the object's own position
    // may lie elsewhere. Both are kept, because the expected end position depends on the offset
    // between them.
    const Vec2 c = pet.get<engine::HitArea>()->worldBox().center();
    const Vec2 start = pet.worldPosition();
    const std::size_t steps = editor().history().undoCount();
    // Plays one frame with both fingers in it. Ids 1 and 2 stay the same from call to call, so the
    // engine can follow each finger, and the canvas points are turned into window points as real
    // input would carry them.
    auto fingers = [&](platform::PointerPhase a, Vec2 pa, platform::PointerPhase b, Vec2 pb) {
        platform::InputFrame f;
        f.fingers.push_back({1, a, engine().mapping().toWindow(pa)});
        f.fingers.push_back({2, b, engine().mapping().toWindow(pb)});
        platform().inject(f);
        engine().runFrame();
    };
    using P = platform::PointerPhase;
    const Vec2 half{300, 0};
    // The fingers land 300 units to either side of the centre, 600 apart, and neither picks the
    // pet up.
    fingers(P::Down, c - half, P::Down, c + half);
    EXPECT_EQ(held(), nullptr);
    // Spread to 1.5 times, a quarter turn clockwise, the midpoint 100 units to the left.
    const Vec2 moved = c + Vec2{-100, 0};
    // Half the spread grows from 300 to 450 and turns from level to upright, so the fingers end
    // 900 apart, one above the other: 900 / 600 = 1.5.
    const Vec2 turned = engine::turnedClockwise(half * 1.5f, 90);
    fingers(P::Move, moved - turned, P::Move, moved + turned);
    // Lifting one finger ends the gesture. Both points are the same as in the frame before, so the
    // lift itself adds no movement.
    fingers(P::Move, moved - turned, P::Up, moved + turned);
    const PlacedObject& o = placed(pet);
    EXPECT_NEAR(o.scale, 1.5, 0.001);
    EXPECT_NEAR(o.rotation, 90, 0.01);
    // The offset from the midpoint to the object's position must grow and turn with the fingers.
    // Adding only the shift of 100 units would be wrong for an object whose position is not the
    // centre of its hit area.
    const Vec2 expected = moved + engine::turnedClockwise((start - c) * 1.5f, 90);
    EXPECT_NEAR(pet.worldPosition().x, expected.x, 0.5);
    EXPECT_NEAR(pet.worldPosition().y, expected.y, 0.5);
    EXPECT_EQ(editor().history().undoCount(), steps + 1);
    EXPECT_FALSE(app().visible("GO_SideMenu"));
}

TEST_F(SceneSizeTurnTest, APressFindsTheObjectWhereItsGrownAndTurnedShapeIs) {
    openScene();
    addItem(kEtc, 1);
    engine::Node& gift = node("Image_Etc0");
    const engine::HitArea& area = *gift.get<engine::HitArea>();
    const engine::CanvasRect box = area.worldBox();
    const Vec2 centre = box.center();
    // Just beyond the right edge of the hit area: nothing, until the gift is twice as large.
    const Vec2 beyond{box.right() + 20, centre.y};
    EXPECT_FALSE(area.contains(beyond));
    ASSERT_TRUE(app().execute("pinch Image_Etc0 2 0"));
    const engine::CanvasRect grown = area.worldBox();
    // Measured from the centre, this point is as far out as the one that missed before. With a box
    // 200 wide it is 120 units out: past the old half width of 100, but within the 200 of the
    // doubled gift.
    const Vec2 side{grown.center().x + (box.width / 2 + 20), grown.center().y};
    EXPECT_TRUE(area.contains(side));
    // The search that a press uses must agree with the hit area itself.
    EXPECT_EQ(editor().drags().objectAt(side), &gift);
    // Turned a quarter, its long side stands up: a point up along it is on the gift only now.
    const Vec2 up{grown.center().x, grown.center().y + 0.9f * box.width};
    // Has to be read before the turn below. The last check compares it with what the proportions
    // say: the point was already inside only if 0.9 of the width fits in the height.
    const bool onUpright = area.contains(up);
    ASSERT_TRUE(app().execute("pinch Image_Etc0 1 90"));
    const Vec2 c = area.worldBox().center();
    EXPECT_TRUE(area.contains({c.x, c.y + 0.9f * box.width}));
    EXPECT_EQ(onUpright, 0.9f * box.width <= box.height);
}

TEST_F(SceneSizeTurnTest, WhereTheFrontObjectsPictureIsClearThePressTakesThePictureBehind) {
    openScene();
    addItem(kPet, 2);
    addItem(kEtc, 1);
    engine::Node& pet = node("Image_Pet0");
    engine::Node& gift = node("Image_Etc0");
    putAt(gift, pet.worldPosition());
    // The gift was added last and so lies in front. Without this order the search below would
    // prove nothing about looking through the front object.
    ASSERT_GT(gift.siblingIndex(), pet.siblingIndex());
    // A point both hit areas hold, where only the animal's picture shows, and one where the
    // gift's does: the animal, then the gift.
    engine::PictureShapes shapes(engine().assets());
    const engine::CanvasRect box = gift.get<engine::HitArea>()->worldBox();
    std::optional<Vec2> clearOfGift, onGift;
    // Walks the gift's box in steps of 10 units and keeps the first point found of each kind, so
    // the test does not depend on fixed coordinates in the pictures.
    for (float y = box.bottom; y < box.top(); y += 10)
        for (float x = box.left; x < box.right(); x += 10) {
            const Vec2 p{x, y};
            if (!pet.get<engine::HitArea>()->contains(p) || !gift.get<engine::HitArea>()->contains(p)) continue;
            const bool giftShows = shapes.shows(gift, p, 40), petShows = shapes.shows(pet, p, 40);
            if (!giftShows && petShows && !clearOfGift) clearOfGift = p;
            if (giftShows && !onGift) onGift = p;
        }
    // Both points must have been found before they are dereferenced below.
    ASSERT_TRUE(clearOfGift && onGift);
    EXPECT_EQ(editor().drags().objectAt(*clearOfGift), &pet);
    EXPECT_EQ(editor().drags().objectAt(*onGift), &gift);
}

TEST_F(SceneSizeTurnTest, DuplicateStopsAtTheLimitWithItsMessage) {
    openScene();
    struct Case {
        const char* what;
        // The lambdas name their return type because a deduced one would drop the reference and
        // yield a node by value.
        std::function<engine::Node&()> fill;
        ObjectKind kind;
        std::size_t limit;
        const char* message;
    };
    const Case cases[] = {
        {"an avatar among 20", [this]() -> engine::Node& {
             for (int i = 0; i < 19; ++i) placeAvatar();
             return placeAvatar();
         }, ObjectKind::Avatar, 20, "You can place up to 20 avatars at once."},
        {"a letter among 100", [this]() -> engine::Node& {
             addItems(kFont, 100);
             return *model().objects(kFont).back();
         }, ObjectKind::Letter, 100, "You can place up to 100 items of this kind at once."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Node& last = c.fill();
        // One below the limit, the copy comes.
        select(last);
        // Takes away the first object of the category, not the selected last one, so the selection
        // still stands for the duplicate: 20 avatars become 19, and the copy makes 20 again.
        model().remove(*model().objects(traitsOf(c.kind).category).front());
        ASSERT_EQ(model().document().count(c.kind), c.limit - 1);
        editor().onClickDuplicate();
        EXPECT_EQ(model().document().count(c.kind), c.limit);
        // Counted after the copy that succeeded, so the refused one must leave the history exactly
        // here.
        const std::size_t steps = editor().history().undoCount();
        // At the limit, none, and the limit's message.
        editor().onClickDuplicate();
        app().frames(1);
        EXPECT_EQ(model().document().count(c.kind), c.limit);
        EXPECT_EQ(info().shownText(), c.message);
        EXPECT_EQ(editor().history().undoCount(), steps);
        answer("GO_ButtonOkay");
        model().initMultiItems();
    }
}

} // namespace
} // namespace bb::testing
