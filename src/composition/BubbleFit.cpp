#include "composition/BubbleFit.h"

#include "base/Utf8.h"
#include "composition/SceneObject.h"
#include "engine/Engine.h"
#include "engine/HitArea.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "platform/Platform.h"

#include <cmath>

namespace bb::composition {

using engine::Node;

namespace {

// The counter sits on the middle of the bubble's top edge, this far below it (units): the side
// menu may stand beside a bubble, never over its middle.
constexpr float kCounterInset = 30;
const Color kCounterPlenty = Color::white();
const Color kCounterFew{1.0f, 0.86f, 0.36f, 1};
const Color kCounterNone{1.0f, 0.52f, 0.45f, 1};

Vec2 times(Vec2 v, float k) { return {v.x * k, v.y * k}; }

} // namespace

BubbleFit::Fit BubbleFit::fitText(platform::TextRasterizer& rasterizer, std::string_view text, Vec2 field,
                                  float textSize) {
    Fit out;
    out.size = textSize;
    if (text.empty() || field.x <= 0 || field.y <= 0) return out;
    platform::TextStyle style;
    style.size = textSize;
    style.align = platform::TextAlign::Center;
    const int nominal = static_cast<int>(std::lround(textSize));
    auto layoutAt = [&](float growth) {
        platform::TextBox box;
        box.width = std::max(1, static_cast<int>(std::floor(field.x * growth)));
        box.height = std::max(1, static_cast<int>(std::floor(field.y * growth)));
        box.wrap = true;
        // A child's "hahahahaha…" is cut between letters rather than shrunk out of reading.
        box.smallestWordSize = textSize * kSmallestTextFraction;
        return rasterizer.layout(text, style, box);
    };
    auto fullSize = [&](const platform::TextLayout& laid) {
        return static_cast<int>(std::lround(laid.size)) >= nominal && laid.fits && !laid.wordBroken;
    };
    auto growthAt = [](int step) { return 1 + static_cast<float>(step) * kGrowthStep; };
    // The smallest growth at which the words keep their full size; past the largest, they shrink.
    // Most words fit the bubble as it is, and a scene may hold a hundred bubbles: the first try is
    // the bubble's own size, then the largest, then halving between them.
    const int steps = static_cast<int>(std::lround((kMaxGrowth - 1) / kGrowthStep));
    int step = 0;
    platform::TextLayout laid = layoutAt(1);
    if (!fullSize(laid)) {
        step = steps;
        laid = layoutAt(growthAt(steps));
        for (int lo = 0, hi = steps; fullSize(laid) && hi - lo > 1;) {
            const int mid = (lo + hi) / 2;
            platform::TextLayout tried = layoutAt(growthAt(mid));
            if (fullSize(tried)) {
                hi = step = mid;
                laid = std::move(tried);
            } else {
                lo = mid;
            }
        }
    }
    out.growth = growthAt(step);
    out.size = laid.size > 0 ? laid.size : textSize;
    for (const platform::TextLine& line : laid.lines) out.starts.push_back(line.start);
    out.layout = std::move(laid);
    return out;
}

void BubbleFit::settle(Node& bubble, const Contents& body, const Contents& field) {
    auto& part = bubble.getOrAdd<BubbleFit>();
    part.m_picture = {static_cast<float>(body.iWidth), static_cast<float>(body.iHeight)};
    part.m_hitBox = {static_cast<float>(body.iWidthCollider), static_cast<float>(body.iHeightCollider)};
    part.m_hitOffset = {static_cast<float>(body.iOffsetX), static_cast<float>(body.iOffsetY)};
    part.m_field = {static_cast<float>(field.iWidth), static_cast<float>(field.iHeight)};
    part.m_fieldPosition = {static_cast<float>(field.iXPosition), static_cast<float>(field.iYPosition)};
    part.m_fitted = false;
    part.refit();
}

BubbleFit* BubbleFit::of(const Node& node) { return node.get<BubbleFit>(); }

void BubbleFit::tick(const engine::FrameTime&) { refit(); }

void BubbleFit::refit() {
    engine::TextInput* field = SceneObject::textFieldOf(node());
    if (!field) return;
    std::string text = field->shownText();
    if (!m_fitted || text != m_text) {
        engine::Engine* engine = engineOrNull();
        if (!engine) return;
        m_fit = fitText(engine->platform().text(), text, m_field, field->textSize());
        m_text = std::move(text);
        m_fitted = true;
        apply(*field);
    }
    showCounter(*field);
}

void BubbleFit::apply(engine::TextInput& field) {
    const float g = m_fit.growth;
    Node& bubble = node();
    bubble.setSize(times(m_picture, g));
    // Only a bubble that takes touch has a hit area (playback takes them away).
    if (auto* hit = bubble.get<engine::HitArea>()) hit->setBox(times(m_hitBox, g), times(m_hitOffset, g));
    // The selection outline follows the bubble's edge.
    if (Node* line = bubble.find("Image_Line")) line->setSize(bubble.size());
    Node& fieldNode = field.node();
    fieldNode.setSize(times(m_field, g));
    const Vec3 at = fieldNode.position();
    fieldNode.setPosition(Vec3{m_fieldPosition.x * g, m_fieldPosition.y * g, at.z});
    field.setAlignment(platform::TextAlign::Center);
    field.setShownLines(m_text, m_fit.starts, m_fit.size);
}

void BubbleFit::showCounter(const engine::TextInput& field) {
    Node* counter = node().find("GO_TextLeft");
    if (!counter) return;
    counter->setActive(field.focused() && field.characterLimit() > 0);
    if (!counter->activeSelf()) return;
    const Vec2 size = node().size();
    // On a mirrored bubble the counter is flipped back, so its number reads normally.
    const float flip = node().scale().x < 0 ? -1.0f : 1.0f;
    counter->setScale({flip, 1});
    counter->setPosition(Vec2{0, size.y / 2 - kCounterInset});
    const int left = std::max(0, field.characterLimit() - static_cast<int>(utf8::length(field.text())));
    if (left == m_shownLeft) return;
    m_shownLeft = left;
    if (auto* image = counter->get<engine::Image>())
        image->setColor(left == 0 ? kCounterNone : left <= kFewLeft ? kCounterFew : kCounterPlenty);
    if (Node* label = counter->find("Txt_TextLeft"))
        if (auto* text = label->get<engine::Text>()) text->setText(std::to_string(left));
}

} // namespace bb::composition
