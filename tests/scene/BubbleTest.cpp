// A speech bubble's words wrap at a size a child can read: every line lies inside the bubble, for
// a short text and for the field's whole length in several scripts, at a phone's and a tablet's
// size, and the lines break at the same places on both.
#include "scene/SceneFixture.h"

#include "base/Utf8.h"
#include "composition/BubbleFit.h"
#include "engine/TextInput.h"

#include <cmath>
#include <map>

namespace bb::testing {
namespace {

using namespace composition;

std::u32string withoutSpaces(std::u32string s) {
    std::erase(s, U' ');
    return s;
}

class BubbleTest : public SceneFixture {};

TEST_F(BubbleTest, EveryLineLiesInsideTheBubbleAndBreaksAtTheSamePlacesOnEveryScreen) {
    struct Case {
        const char* what;
        const char* text;
        int bubble; // picker index: the bubbles' text fields differ in shape
        bool full;  // the field's whole length
    };
    const Case cases[] = {
        {"short English", "Hi!", 0, false},
        {"English", "We all go to the park with my friends!!!", 1, true},
        {"German", "Wir gehen heute mit allen Freunden baden", 2, true},
        {"Russian", "Мы идём гулять в парк со всеми друзьями!", 3, true},
        {"Thai", "เราจะไปเที่ยวสวนสาธารณะกับเพื่อนทุกคนนะ!", 4, true},
        {"Japanese", "みんなでこうえんにいこうよ！おべんとうをもっていこうね。たのしみだなあ！わくわく", 9, true},
        {"one long laugh", "hahahahahahahahahahahahahahahahahahahaha", 11, true},
    };
    const float textSize = 56; // the bubble template's
    std::map<std::string, std::vector<std::u32string>> firstLines;
    for (const auto& [w, h] : {std::pair{1080, 1920}, std::pair{1536, 2048}}) {
        openScene({.width = w, .height = h});
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(w) + "x" + std::to_string(h));
            if (c.full) {
                ASSERT_EQ(utf8::length(c.text), 40u);
            }
            addItems(kSpeechBubble, 1, c.bubble);
            engine::Node& bubble = *model().objects(kSpeechBubble).back();
            engine::TextInput& field = *SceneObject::textFieldOf(bubble);
            const Vec2 rest = bubble.size();
            field.setText(c.text);
            app().frames(1);

            const platform::TextLayout& drawn = field.drawnLayout();
            ASSERT_FALSE(drawn.empty());
            EXPECT_TRUE(drawn.fits);
            const float pixels = engine().mapping().scale();
            const engine::CanvasRect box = field.node().worldRect(), body = bubble.worldRect();
            EXPECT_LE(drawn.width, box.width * pixels + 1);
            EXPECT_LE(drawn.height, box.height * pixels + 1);
            EXPECT_GE(box.left, body.left);
            EXPECT_LE(box.right(), body.right());
            EXPECT_GE(box.bottom, body.bottom);
            EXPECT_LE(box.top(), body.top());
            // Big enough to read, and no letter lost.
            EXPECT_GE(drawn.size / pixels, textSize * BubbleFit::kSmallestTextFraction - 1);
            std::u32string shown;
            for (const auto& line : drawn.lines) shown += line.text;
            const auto all = utf8::decode(c.text);
            EXPECT_EQ(withoutSpaces(shown), withoutSpaces(std::u32string(all.begin(), all.end())));
            // A short text needs no more room than the bubble has.
            if (!c.full) {
                EXPECT_EQ(bubble.size(), rest);
                EXPECT_NEAR(drawn.size / pixels, textSize, 0.5f);
            }
            EXPECT_LE(bubble.size().x, rest.x * BubbleFit::kMaxGrowth + 0.5f);

            std::vector<std::u32string> lines;
            for (const auto& line : drawn.lines) lines.push_back(line.text);
            auto [first, added] = firstLines.emplace(c.what, lines);
            if (!added) {
                EXPECT_EQ(lines, first->second);
            }
        }
    }
}

} // namespace
} // namespace bb::testing
