// The scene editor's redo and the scene's limits, through the real screen: a step that would
// show more avatars or items than the editor allows (the limits changed since it was made) is
// refused with that limit's message, and the scene stays as it is; and a step keeps the avatars'
// pictures rather than decoding them again.
#include "SceneFixture.h"

#include "base/Base64.h"
#include "base/Png.h"
#include "engine/Image.h"

#include <algorithm>
#include <vector>

namespace bb::testing {
namespace {

using namespace composition;

class SceneUndoLimit : public SceneFixture {
protected:
    /// Places an avatar with a real picture, as the strip does with a saved one, so that the
    /// scene rebuilt by an undo shows it again.
    void placeSavedAvatar() {
        Picture picture(30, 40);
        for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
            picture.rgba[i] = static_cast<std::uint8_t>(m_placed * 40);  // each avatar a picture of its own
            picture.rgba[i + 3] = 255;
        }
        auto png = std::make_shared<const std::string>(base64::encode(*png::encode(picture)));
        auto entry = engine().pictures().entry("test/saved-avatar/" + std::to_string(m_placed++),
                                               [picture]() -> Result<Picture> { return picture; });
        ASSERT_NE(editor().placeAvatar(entry, 30, 40, 0, png), nullptr);
    }

private:
    int m_placed = 0;
};

TEST_F(SceneUndoLimit, ARedoPastTwentyAvatarsOrAHundredItemsIsRefusedWithTheLimitsMessage) {
    struct Case {
        const char* kind;
        int category;
        Limits roomy;  // the limits the steps were made under
        std::size_t filled;
        const char* message;
    };
    const Case cases[] = {
        {"avatars", kAvatar, {21, 100}, 21, "You can place up to 20 avatars at once."},
        {"items", kEtc, {20, 101}, 101, "You can place up to 100 items of this kind at once."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        openScene();
        model().setLimits(c.roomy);
        for (std::size_t i = 0; i < c.filled; ++i)
            if (c.category == kAvatar) placeSavedAvatar();
            else addItems(c.category, 1);
        const auto count = [&] { return model().objects(c.category).size(); };
        ASSERT_EQ(count(), c.filled);
        tap("OnClickUndo");
        model().setLimits({});
        const std::size_t under = count();
        ASSERT_EQ(under, c.filled - 1);
        const int warnings = logCount("sound warning");
        tap("OnClickRedo");
        app().frames(1);
        EXPECT_EQ(info().shownText(), c.message);
        EXPECT_EQ(logCount("sound warning"), warnings + 1);
        EXPECT_EQ(count(), under) << "the scene stays as it is";
        EXPECT_TRUE(editor().history().canRedo()) << "the step stays for when the limit allows it";
    }
}

TEST_F(SceneUndoLimit, AStepShowsTheAvatarsWithTheirPicturesAsTheyWereWithoutDecodingThemAgain) {
    openScene();
    placeSavedAvatar();
    placeSavedAvatar();
    addItems(kEtc, 1);
    auto textures = [&] {
        std::vector<platform::Texture*> out;
        for (engine::Node* avatar : model().objects(kAvatar)) out.push_back(avatar->get<engine::Image>()->texture().get());
        return out;
    };
    // The pictures arrive from the workers; on a busy machine that can take more than a frame.
    auto untilShown = [&] {
        for (int frame = 0; frame < 120; ++frame) {
            const auto now = textures();
            if (std::find(now.begin(), now.end(), nullptr) == now.end()) break;
            app().frames(1);
        }
    };
    untilShown();
    const auto before = textures();
    ASSERT_EQ(before.size(), 2u);
    ASSERT_NE(before[0], nullptr);
    tap("OnClickUndo");
    EXPECT_TRUE(model().objects(kEtc).empty());
    EXPECT_EQ(textures(), before);
    // The second avatar taken away and brought back: the one that stayed keeps its picture, the
    // one that comes back has its own again (decoded from the stored picture, one avatar's worth).
    tap("OnClickUndo");
    tap("OnClickRedo");
    untilShown();
    const auto after = textures();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], before[0]);
    ASSERT_NE(after[1], nullptr);
    EXPECT_NE(after[1], after[0]);
}

} // namespace
} // namespace bb::testing
