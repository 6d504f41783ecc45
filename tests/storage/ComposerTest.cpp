// A saved scene rebuilt onto the editor's canvas: names, order, mirroring, texts, backdrop, and
// what a damaged record leaves out.
#include "storage/StorageFixture.h"

#include "composition/SceneComposer.h"
#include "composition/SceneDocument.h"
#include "engine/FrameAnimation.h"
#include "engine/PointerHandler.h"
#include "engine/TextInput.h"

namespace bb::testing {
namespace {

using composition::kAvatar;
using composition::kCartoon;
using composition::kEtc;
using composition::kFont;
using composition::kPet;
using composition::kSpeechBubble;
using composition::SceneComposer;
using composition::SceneModel;
using composition::SceneObject;

using composition::ObjectKind;
using composition::PlacedObject;

/// An object's node as the child sees it.
struct Shown {
    std::string container, name, shownName;
    Vec3 position;
    Vec2 scale, size;
    bool animated;
    std::string text;
    float textScale;  // a bubble's text field's, 0 for the others
    bool operator==(const Shown&) const = default;
    friend void PrintTo(const Shown& s, std::ostream* os) {
        *os << s.container << "/" << s.name << " " << s.shownName << " (" << s.position.x << ", " << s.position.y
            << ", " << s.position.z << ") " << s.scale.x << " " << s.size.x << " x " << s.size.y;
    }
};

class ComposerTest : public StorageFixture {
protected:
    SceneComposer::Report compose(const SSaveData& r, SceneComposer::Options o = {}) {
        SceneComposer composer(engine(), model(), o);
        auto report = composer.compose(r);
        app().frames(1);
        return report;
    }
};

TEST_F(ComposerTest, AvatarsAnimalsAndALetterAreNamedByListOrderWithTheirFlags) {
    openScene();
    addItems(kEtc, 2);  // the scene being replaced
    SSaveData r = emptyRecord();
    for (int i = 0; i < 3; ++i) addAvatar(r, pngText(120 + 10 * i, 200), 10 * i, 20, i, i == 1);
    addPet(r, "E0030", -12, 40, 3, true);
    addPet(r, "E0010", 100, -200, 4, false);
    addFont(r, "H0020", 5, 6, 400);

    EXPECT_EQ(compose(r).skipped, 0);
    auto& m = model();
    EXPECT_EQ(names(m.objects(kAvatar)), (std::vector<std::string>{"Image_Avatar0", "Image_Avatar1", "Image_Avatar2"}));
    EXPECT_EQ(names(m.objects(kPet)), (std::vector<std::string>{"Image_Pet0", "Image_Pet1"}));
    EXPECT_EQ(names(m.objects(kFont)), (std::vector<std::string>{"Image_Font0"}));
    EXPECT_TRUE(m.objects(kEtc).empty());
    EXPECT_EQ(m.mirrors(kPet), (std::vector<bool>{true, false}));
    EXPECT_EQ(m.mirrors(kAvatar), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(SceneModel::shownNameOf(*m.objects(kAvatar)[1]), "SceneImage1");
    EXPECT_EQ(m.objects(kAvatar)[1]->scale().x, -1);
    EXPECT_EQ(SceneModel::shownNameOf(*m.objects(kPet)[0]), "E0030");
    EXPECT_EQ(m.objects(kPet)[0]->position(), (Vec3{-12, 40, 3}));
    EXPECT_EQ(m.objects(kPet)[0]->parent(), m.containers().GO_Scene);
    EXPECT_EQ(m.objects(kFont)[0]->parent(), m.containers().GO_Font);
    // The avatar keeps the stored picture text, so saving it again writes the same bytes.
    EXPECT_EQ(*m.placedOf(*m.objects(kAvatar)[2])->picture, *(*r.SAvatarImage)[2]);
    // Sized by the avatar rule from the picture's pixels (a 540-wide window doubles them).
    EXPECT_EQ(m.objects(kAvatar)[0]->size(), m.avatarSize(120, 200));
}

TEST_F(ComposerTest, ADocumentShowsAsTheSceneHasAlwaysShownIt) {
    openScene();
    addItems(kEtc, 2);  // the scene being replaced
    composition::SceneDocument d;
    d.setBackground(6);
    auto avatar = [](int w, int h) { return std::make_shared<const std::string>(pngText(w, h)); };
    d.append({.kind = ObjectKind::Avatar, .picture = avatar(120, 200), .position = {10, 20}, .z = 2});
    d.append({.kind = ObjectKind::Avatar, .picture = avatar(100, 100), .position = {-30, 40}, .mirrored = true});
    d.append({.kind = ObjectKind::Item, .code = "D0030", .position = {100, -50}, .z = 1});
    d.append({.kind = ObjectKind::Animal, .code = "E0161", .z = 3, .mirrored = true});  // animated
    d.append({.kind = ObjectKind::Animal, .code = "E9990", .position = {5, 5}, .z = 4});  // a code the catalogue lost
    d.append({.kind = ObjectKind::Cartoon, .code = "F0020", .position = {1, 2}, .z = 301});
    d.append({.kind = ObjectKind::Cartoon, .code = "F0010", .position = {3, 4}, .z = 300, .mirrored = true});
    d.append({.kind = ObjectKind::Bubble,
              .code = "G0010",
              .position = {30, 50},
              .z = 7,
              .mirrored = true,
              .text = "Hello there friends"});
    d.append({.kind = ObjectKind::Letter, .code = "H0000", .z = 400});
    // Keys that number nothing stay as they are.
    d.append({.kind = ObjectKind::Letter, .code = "H0010", .position = {7, 8}, .z = 402});
    EXPECT_EQ(SceneComposer(engine(), model()).compose(d).skipped, 0);
    app().frames(1);

    std::vector<Shown> shown;
    auto& m = model();
    for (engine::Node* c : {m.containers().GO_Scene, m.containers().GO_Cartoon, m.containers().GO_Font})
        for (std::size_t i = 0; i < c->childCount(); ++i) {
            const engine::Node& n = c->child(i);
            const auto* field = SceneObject::textFieldOf(n);
            shown.push_back({c->name(), n.name(), SceneModel::shownNameOf(n), n.position(), n.scale(), n.size(),
                             n.get<engine::FrameAnimation>() != nullptr, field ? field->text() : "",
                             field ? field->node().scale().x : 0.0f});
        }
    // What the scene has always made of this one (a 540-wide window doubles the avatars).
    const std::vector<Shown> always{
        {"GO_Scene", "Image_Avatar1", "SceneImage1", {-30, 40, 0}, {-1, 1}, {200, 200}, false, "", 0},
        {"GO_Scene", "Image_Etc0", "D0030", {100, -50, 1}, {1, 1}, {280, 280}, false, "", 0},
        {"GO_Scene", "Image_Avatar0", "SceneImage0", {10, 20, 2}, {1, 1}, {240, 400}, false, "", 0},
        {"GO_Scene", "Image_Pet0", "E0161", {0, 0, 3}, {-1, 1}, {280, 280}, true, "", 0},
        {"GO_Scene", "Image_Pet1", "E0000", {5, 5, 4}, {1, 1}, {320, 320}, false, "", 0},
        {"GO_Scene", "Image_SpeechBubble0", "G0010", {30, 50, 7}, {-1, 1}, {503.999969f, 360.149994f}, false,
         "Hello there friends", -1},
        {"GO_Cartoon", "Image_Cartoon1", "F0010", {3, 4, 300}, {-1, 1}, {380, 380}, false, "", 0},
        {"GO_Cartoon", "Image_Cartoon0", "F0020", {1, 2, 301}, {1, 1}, {360, 360}, false, "", 0},
        {"GO_Font", "Image_Font0", "H0000", {0, 0, 400}, {1, 1}, {200, 200}, false, "", 0},
        {"GO_Font", "Image_Font1", "H0010", {7, 8, 402}, {1, 1}, {200, 200}, false, "", 0},
    };
    EXPECT_EQ(shown, always);
    // The document holds what shows: the lost code is the first entry's now, the rest as given.
    EXPECT_EQ(m.document().object(4).code, "E0000");
    EXPECT_EQ(m.document().object(9).z, 402);
    EXPECT_EQ(m.document().background(), 6);
    EXPECT_EQ(m.shownNodes().size(), d.size());
}

TEST_F(ComposerTest, StackingKeysRestoreTheDrawingOrderInEveryContainer) {
    openScene();
    SSaveData r = emptyRecord();
    // An animal stored behind an avatar comes before it, whatever the arrays' order.
    addAvatar(r, pngText(100, 100), 0, 0, 1);
    addPet(r, "E0000", 0, 0, 0);
    addFont(r, "H0000", 0, 0, 401);
    addFont(r, "H0010", 0, 0, 400);
    compose(r);
    auto& m = model();
    EXPECT_EQ(childNames(*m.containers().GO_Scene), (std::vector<std::string>{"Image_Pet0", "Image_Avatar0"}));
    EXPECT_EQ(childNames(*m.containers().GO_Font), (std::vector<std::string>{"Image_Font1", "Image_Font0"}));
    // Names follow the lists, the keys stay as loaded.
    EXPECT_EQ(m.objects(kFont)[0]->position().z, 401);
}

TEST_F(ComposerTest, AMirroredBubbleKeepsItsTextReadingNormally) {
    openScene();
    SSaveData r = emptyRecord();
    addBubble(r, "G0010", "Hello there", 30, 50, 0, true);
    compose(r);
    auto& m = model();
    ASSERT_EQ(m.objects(kSpeechBubble).size(), 1u);
    engine::Node& bubble = *m.objects(kSpeechBubble)[0];
    EXPECT_EQ(bubble.name(), "Image_SpeechBubble0");
    EXPECT_EQ(bubble.scale().x, -1);
    auto* field = SceneObject::textFieldOf(bubble);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), "Hello there");
    EXPECT_EQ(field->node().scale().x, -1);  // flipped inside a flipped bubble: reads normally
    const auto& entry = m.catalogues()[kSpeechBubble - 2].Llist[3];
    EXPECT_EQ(field->node().size(), (Vec2{float(entry.iWidth), float(entry.iHeight)}));
    EXPECT_FALSE(field->interactable());  // typing starts only after a tap on the bubble
}

TEST_F(ComposerTest, StillAndAnimatedCodesAndCodesTheCatalogueLost) {
    openScene();
    SSaveData r = emptyRecord();
    addPet(r, "E0161", 0, 0, 0);     // animated
    addPet(r, "E0040", 0, 0, 1);     // still
    addPet(r, "E9990", 0, 0, 2);     // no longer in the catalogue: entry 0
    (*r.sEtc)[0] = std::nullopt;     // a stored null code: entry 0 as well
    r.iCountEtc = 1;
    compose(r);
    auto& m = model();
    ASSERT_EQ(m.objects(kPet).size(), 3u);
    EXPECT_NE(m.objects(kPet)[0]->get<engine::FrameAnimation>(), nullptr);
    EXPECT_EQ(SceneModel::shownNameOf(*m.objects(kPet)[0]), "E0161");
    EXPECT_EQ(m.objects(kPet)[1]->get<engine::FrameAnimation>(), nullptr);
    EXPECT_EQ(SceneModel::shownNameOf(*m.objects(kPet)[1]), "E0040");
    EXPECT_EQ(SceneModel::shownNameOf(*m.objects(kPet)[2]), "E0000");
    EXPECT_EQ(m.objects(kPet)[2]->position().z, 2);
    ASSERT_EQ(m.objects(kEtc).size(), 1u);
    EXPECT_EQ(SceneModel::shownNameOf(*m.objects(kEtc)[0]), "D0000");
}

TEST_F(ComposerTest, TheBackdropIsThePresetOrTheBackground) {
    struct Case {
        int preset, background;
        int wantPreset, wantBackground;
        bool presetShown;
    };
    for (const Case& c : {Case{4, -1, 4, -1, true}, Case{-1, 7, -1, 7, false}, Case{2, 5, 2, -1, true},
                          // Stored values the app has nothing for fall back to background 0.
                          Case{-1, 9999, -1, 0, false}, Case{77, -1, -1, 0, false}}) {
        SCOPED_TRACE(std::to_string(c.preset) + "/" + std::to_string(c.background));
        openScene();
        model().applyPreset(1);  // the scene being replaced shows a preset
        SSaveData r = emptyRecord();
        r.iPresetIndex = c.preset;
        r.iBackgroundIndex = c.background;
        compose(r);
        EXPECT_EQ(model().document().preset(), c.wantPreset);
        EXPECT_EQ(model().document().background(), c.wantBackground);
        EXPECT_EQ(model().presetNode() != nullptr, c.presetShown);
        EXPECT_EQ(app().visible("GO_Background"), !c.presetShown);
        shutdown();
    }
}

TEST_F(ComposerTest, BrokenAvatarsAndShortArraysAreLeftOutAndTheRestIsBuilt) {
    openScene();
    SSaveData r = emptyRecord();
    addAvatar(r, pngText(100, 100), 0, 0, 0);
    addAvatar(r, "not base64 at all!", 0, 0, 1);
    addAvatar(r, base64::encode(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 1, 2, 3}), 0, 0, 2);
    addAvatar(r, pngText(100, 100), 0, 0, 3, true);
    (*r.SAvatarImage)[4] = std::nullopt;  // counted but empty
    r.iCountAvatar = 5;
    addPet(r, "E0000", 0, 0, 5);
    r.iCountPet = 3;
    r.iPetX->resize(2);  // pet 1 has an X, pet 2 does not
    r.iCountFont = 2;
    r.sFont = std::nullopt;  // no letter array at all
    r.iCountEtc = -4;        // a negative count is no object
    r.iCountCartoon = 2'000'000'000;  // the arrays hold 100 empty entries: codes null, entry 0
    r.sCartoon->resize(1);

    EXPECT_EQ(compose(r).skipped, 3 + 1 + 2 + (2'000'000'000 - 1));
    auto& m = model();
    EXPECT_EQ(names(m.objects(kAvatar)), (std::vector<std::string>{"Image_Avatar0", "Image_Avatar1"}));
    EXPECT_EQ(m.mirrors(kAvatar), (std::vector<bool>{false, true}));
    EXPECT_EQ(SceneModel::shownNameOf(*m.objects(kAvatar)[1]), "SceneImage3");
    EXPECT_EQ(m.objects(kPet).size(), 2u);
    EXPECT_EQ(m.mirrors(kPet).size(), 2u);
    EXPECT_TRUE(m.objects(kFont).empty());
    EXPECT_TRUE(m.mirrors(kFont).empty());
    EXPECT_EQ(m.objects(kCartoon).size(), 1u);
}

TEST_F(ComposerTest, RebuiltObjectsAreEditableAndPlaybackGetsNoTouch) {
    openScene();
    SSaveData r = emptyRecord();
    addAvatar(r, pngText(300, 300), 0, 0, 0);
    addPet(r, "E0000", 200, 0, 1);
    compose(r);
    auto& m = model();
    EXPECT_NE(m.objects(kAvatar)[0]->get<engine::PointerHandler>(), nullptr);
    // Thrown away like a placed one.
    EXPECT_TRUE(m.remove(*m.objects(kAvatar)[0]));
    EXPECT_TRUE(m.objects(kAvatar).empty());
    EXPECT_EQ(names(m.objects(kPet)), (std::vector<std::string>{"Image_Pet0"}));

    compose(r, {.touch = false});
    EXPECT_EQ(m.objects(kAvatar)[0]->get<engine::PointerHandler>(), nullptr);
    EXPECT_EQ(m.objects(kPet)[0]->get<engine::PointerHandler>(), nullptr);
    // The editor's relay is back for what it adds next.
    addItems(kPet, 1);
    EXPECT_NE(m.objects(kPet)[1]->get<engine::PointerHandler>(), nullptr);
}

} // namespace
} // namespace bb::testing
