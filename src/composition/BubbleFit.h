#pragma once
// A speech bubble sized to its words. At rest the bubble's picture, its hit area and its text
// field have the catalogue's sizes. The words are laid out at the field's text size on as many
// lines as the field holds; when they need more room the whole bubble grows around its centre,
// up to kMaxGrowth, and only past that do the words get smaller.
//
// The growth is worked out from the text whenever the text changes, and never stored: a saved
// scene keeps its positions and the catalogue's sizes, and every place that rebuilds it (the
// editor, the thumbnails, playback, GIFs) comes to the same bubble. The lines are decided at one
// pixel per canvas unit, whatever the window, and the field draws them as they are, so the words
// break at the same places on every screen and in every picture.
//
// While the child types, the bubble's counter ("GO_TextLeft" with its "Txt_TextLeft", when the
// template has one) shows on its top edge how many characters are left, yellow when few are and
// coral at none.
#include "composition/SceneCatalogue.h"
#include "engine/Component.h"
#include "platform/TextRasterizer.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bb::engine {
class Node;
class TextInput;
} // namespace bb::engine

namespace bb::composition {

class BubbleFit : public engine::Component {
public:
    /// How far a bubble grows for its words, on each axis.
    static constexpr float kMaxGrowth = 1.5f;
    /// The growth is found in steps of this much.
    static constexpr float kGrowthStep = 0.05f;
    /// The words get no smaller than this fraction of the field's text size: the field's length
    /// of words fits at it in every language of the app (the tests hold it to that), and a word
    /// wider than the bubble at it is cut between its letters.
    static constexpr float kSmallestTextFraction = 0.7f;
    /// Counter colours: few characters left, none left.
    static constexpr int kFewLeft = 10;

    /// How a text sits in a bubble: the growth, the text size (units) and the lines, each given
    /// by the code point it starts at.
    struct Fit {
        float growth = 1;
        float size = 0;
        std::vector<std::size_t> starts;
        platform::TextLayout layout; // at one pixel per unit
    };
    /// The growth and lines for `text` in a field of `field` units at `textSize` units.
    static Fit fitText(platform::TextRasterizer& rasterizer, std::string_view text, Vec2 field, float textSize);

    /// Gives a bubble (made from the bubble template) its catalogue sizes, from its entry and its
    /// text field's entry, and fits it to its text at once.
    static void settle(engine::Node& bubble, const Contents& body, const Contents& field);
    /// The bubble's part, or null for a node that is no settled bubble.
    static BubbleFit* of(const engine::Node& node);

    /// Lays the words out again when they changed since the last fit, and sizes the bubble.
    void refit();
    /// The fit of the words the bubble shows now.
    const Fit& fit() const { return m_fit; }
    /// The text the fit was made for.
    const std::string& fittedText() const { return m_text; }

    void tick(const engine::FrameTime&) override;

private:
    void apply(engine::TextInput& field);
    void showCounter(const engine::TextInput& field);

    Vec2 m_picture, m_hitBox, m_hitOffset, m_field, m_fieldPosition;
    Fit m_fit;
    std::string m_text;
    bool m_fitted = false;
    int m_shownLeft = -1;
};

} // namespace bb::composition
