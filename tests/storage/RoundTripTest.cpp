// A scene built by hand, saved, loaded into a fresh editor and saved again: the two records and
// the two scenes are the same, down to the size of a bubble grown for its words and its lines.
// And what a save writes of a dragged object is where the scene says it was let go.
#include "storage/StorageFixture.h"

#include "platform/Platform.h"
#include "platform/Renderer.h"

namespace bb::testing {
namespace {

using namespace scene;
using namespace composition;

/// An object as the child sees it; positions as the record keeps them (whole units).
struct Shown {
    std::string name;
    int x, y, z;
    float scaleX;
    Vec2 size;
    std::string text;
    std::vector<std::u32string> lines; // a bubble's, as drawn
    bool operator==(const Shown&) const = default;
    friend void PrintTo(const Shown& s, std::ostream* os) {
        *os << s.name << " (" << s.x << ", " << s.y << ", " << s.z << ") " << s.scaleX << " " << s.size.x << " x "
            << s.size.y << " \"" << s.text << "\" in " << s.lines.size() << " lines";
    }
};

class RoundTripTest : public StorageFixture {
protected:
    std::vector<Shown> snapshot() {
        std::vector<Shown> out;
        for (engine::Node* c : {model().containers().GO_Scene, model().containers().GO_Cartoon, model().containers().GO_Font})
            for (std::size_t i = 0; i < c->childCount(); ++i) {
                const engine::Node& n = c->child(i);
                const Vec3 p = n.position();
                std::vector<std::u32string> lines;
                if (const auto* field = SceneObject::textFieldOf(n))
                    for (const auto& line : field->drawnLayout().lines) lines.push_back(line.text);
                out.push_back({n.name(), int(p.x), int(p.y), int(p.z), n.scale().x, n.size(), SceneModel::bubbleTextOf(n),
                               lines});
            }
        return out;
    }
    void placeAvatar(int w, int h, std::uint8_t shade) {
        auto text = std::make_shared<const std::string>(pngText(w, h, shade, 30, 200));
        auto picture = png::decode(base64::decode(*text).value()).value();
        static int made = 0;
        auto entry = engine().pictures().entry("test/avatar/" + std::to_string(made++),
                                               [picture]() -> Result<Picture> { return picture; });
        editor().placeAvatar(entry, w, h, 0, text);
    }
    /// Selects an object as a tap does and presses a side-menu button.
    void sideMenu(engine::Node& object, void (SceneController::*button)()) {
        editor().dragEnd(object, Release::Tapped);
        (editor().*button)();
    }
};

TEST_F(RoundTripTest, ASavedSceneLoadsAndSavesBackTheSame) {
    for (const bool preset : {false, true}) {
        SCOPED_TRACE(preset ? "preset" : "background");
        openScene();
        placeAvatar(160, 240, 40);
        placeAvatar(200, 180, 120);
        addItems(kEtc, 2, 3);
        addItems(kPet, 1, 16);  // animated
        addItems(kCartoon, 2, 1);
        addItems(kSpeechBubble, 1, 2);
        addItems(kFont, 3, 5);
        auto& m = model();
        m.moveTo(*m.objects(kAvatar)[0], {-120.6f, 300.9f});
        m.moveTo(*m.objects(kPet)[0], {250, -80});
        typeInto(*m.objects(kSpeechBubble)[0], "Hello, Oma! We go to the zoo today!");
        sideMenu(*m.objects(kSpeechBubble)[0], &SceneController::onClickMirror);
        sideMenu(*m.objects(kAvatar)[1], &SceneController::onClickMirror);
        sideMenu(*m.objects(kAvatar)[0], &SceneController::onClickLayerUp);
        sideMenu(*m.objects(kFont)[2], &SceneController::onClickLayerDown);
        editor().closeSideMenu();
        if (preset) m.applyPreset(3);
        else m.applyBackground(6);
        app().frames(1);
        const std::vector<Shown> built = snapshot();
        ASSERT_GT(SceneObject::textFieldOf(*m.objects(kSpeechBubble)[0])->drawnLayout().lines.size(), 1u);

        openWindow();
        tap("OnClickSceneAdd");
        SSaveData first = readScene(0);
        EXPECT_EQ(first.iCountAvatar, 2);
        EXPECT_EQ(first.iCountFont, 3);
        EXPECT_TRUE((*first.bMSpeechBubble)[0]);
        EXPECT_EQ((*first.sSpeechBubbleText)[0], "Hello, Oma! We go to the zoo today!");
        EXPECT_EQ((*first.iAvatarX)[0], -120);
        shutdown();

        openScene();
        openWindow();
        tapRow(0, "Btn_Load");
        app().advance(0.6);
        EXPECT_EQ(snapshot(), built);
        EXPECT_EQ(model().mirrors(kSpeechBubble), (std::vector<bool>{true}));
        EXPECT_EQ(model().mirrors(kAvatar), (std::vector<bool>{false, true}));
        openWindow();
        tap("OnClickSceneAdd");
        SSaveData second = readScene(1);
        first.SSceneImage.reset();
        second.SSceneImage.reset();
        EXPECT_EQ(second, first);
        shutdown();
        std::filesystem::remove_all(dataDir() / "Scene");
    }
}

TEST_F(RoundTripTest, WhereAnObjectIsLetGoIsSavedFromTheSceneNotFromItsNode) {
    openScene();
    addItems(kPet, 1);
    engine::Node& pet = *model().objects(kPet)[0];
    const Vec2 before = pet.position2();
    ASSERT_TRUE(app().drag("Image_Pet0", 150, 100).ok());
    const Vec2 dropped = model().placedOf(pet)->position;
    EXPECT_NE(dropped, before);
    EXPECT_EQ(pet.position2(), dropped);
    // The node alone moved, as nothing but a drop moves an object: the save keeps the drop.
    pet.setPosition(Vec3{dropped.x + 333, dropped.y - 222, pet.position().z});
    openWindow();
    tap("OnClickSceneAdd");
    const SSaveData saved = readScene(0);
    EXPECT_EQ((*saved.iPetX)[0], static_cast<int>(std::trunc(dropped.x)));
    EXPECT_EQ((*saved.iPetY)[0], static_cast<int>(std::trunc(dropped.y)));
}

} // namespace
} // namespace bb::testing
