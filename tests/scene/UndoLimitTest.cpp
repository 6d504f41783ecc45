// The scene editor's redo and the scene's limits, through the real screen: a step that would
// show more avatars or items than the editor allows (the limits changed since it was made) is
// refused with that limit's message, and the scene stays as it is.
#include "SceneFixture.h"

#include "base/Base64.h"
#include "base/Png.h"

namespace bb::testing {
namespace {

using namespace composition;

class SceneUndoLimit : public SceneFixture {
protected:
    /// Places an avatar with a real picture, as the strip does with a saved one, so that the
    /// scene rebuilt by an undo shows it again.
    void placeSavedAvatar() {
        Picture picture(30, 40);
        for (std::size_t i = 3; i < picture.rgba.size(); i += 4) picture.rgba[i] = 255;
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

} // namespace
} // namespace bb::testing
