/*
 * Moves node properties, or any float, from a start to an end over time. The public starters fill
 * in a Tween and hand it to add, which stores it; update then advances the live ones once a frame,
 * with ease shaping the fraction and apply writing the value. Callbacks may start or kill tweens
 * in the middle of an update, so during it new ones wait in a second list and killed ones are only
 * marked dead; both are sorted out once the loop is over.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bb::engine {

namespace {

constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kPi = std::numbers::pi_v<float>;

float outBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The name and formula of one easing. The enum's value is the row's index, and parseEase turns a
// row back into the enum, so reordering either one alone changes which curve runs.
struct EaseEntry {
    const char* name;
    float (*fn)(float);
};

// One row per Ease, in the enum's order.
constexpr EaseEntry kEases[] = {
    {"Linear", [](float t) { return t; }},
    {"InQuad", [](float t) { return t * t; }},
    {"OutQuad", [](float t) { return 1 - (1 - t) * (1 - t); }},
    {"InOutQuad", [](float t) { return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2; }},
    {"InCubic", [](float t) { return t * t * t; }},
    {"OutCubic", [](float t) { return 1 - std::pow(1 - t, 3.0f); }},
    {"InOutCubic", [](float t) { return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2; }},
    {"InBack", [](float t) { return (kBack + 1) * t * t * t - kBack * t * t; }},
    {"OutBack", [](float t) { float u = t - 1; return 1 + (kBack + 1) * u * u * u + kBack * u * u; }},
    {"InOutBack",
     [](float t) {
         return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                         : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
     }},
    {"InCirc", [](float t) { return 1 - std::sqrt(std::max(0.0f, 1 - t * t)); }},
    {"OutCirc", [](float t) { return std::sqrt(std::max(0.0f, 1 - (t - 1) * (t - 1))); }},
    {"InOutCirc",
     [](float t) {
         return t < 0.5f ? (1 - std::sqrt(std::max(0.0f, 1 - 4 * t * t))) / 2
                         : (std::sqrt(std::max(0.0f, 1 - std::pow(-2 * t + 2, 2.0f))) + 1) / 2;
     }},
    {"InSine", [](float t) { return 1 - std::cos(t * kPi / 2); }},
    {"OutSine", [](float t) { return std::sin(t * kPi / 2); }},
    {"InOutSine", [](float t) { return -(std::cos(kPi * t) - 1) / 2; }},
    {"OutBounce", outBounce},
    {"OutElastic",
     [](float t) {
         if (t <= 0) return 0.0f;
         // The formula ends slightly high, at 2^-10 * 0.5 + 1 or about 1.0005, so the end is given
         // outright.
         if (t >= 1) return 1.0f;
         return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
     }},
};
// Catches a missing or extra row, but not two rows swapped; it counts on OutElastic staying last
// in the enum.
static_assert(std::size(kEases) == static_cast<std::size_t>(Ease::OutElastic) + 1);

} // namespace

float ease(Ease e, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // The ends are exact whatever the formula's rounding.
    if (t == 0) return 0;
    if (t == 1) return 1;
    return kEases[static_cast<std::size_t>(e)].fn(t);
}

const char* easeName(Ease e) { return kEases[static_cast<std::size_t>(e)].name; }

bool parseEase(std::string_view name, Ease& out) {
    for (std::size_t i = 0; i < std::size(kEases); ++i) {
        if (name == kEases[i].name) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

TweenId Tweens::make(Node& node, Prop prop, std::initializer_list<float> from, std::initializer_list<float> to,
                     TweenSpec spec) {
    Tween t;
    t.node = &node;
    t.prop = prop;
    // An empty start means "from the node's value when the tween begins".
    t.fromCurrent = from.size() == 0;
    std::copy(from.begin(), from.end(), t.from);
    std::copy(to.begin(), to.end(), t.to);
    t.spec = std::move(spec);
    return add(std::move(t));
}

TweenId Tweens::move(Node& node, Vec3 from, Vec3 to, TweenSpec spec) {
    return make(node, Prop::Position, {from.x, from.y, from.z}, {to.x, to.y, to.z}, std::move(spec));
}

TweenId Tweens::moveTo(Node& node, Vec3 to, TweenSpec spec) {
    return make(node, Prop::Position, {}, {to.x, to.y, to.z}, std::move(spec));
}

TweenId Tweens::scale(Node& node, Vec2 from, Vec2 to, TweenSpec spec) {
    return make(node, Prop::Scale, {from.x, from.y}, {to.x, to.y}, std::move(spec));
}

TweenId Tweens::scaleTo(Node& node, Vec2 to, TweenSpec spec) {
    return make(node, Prop::Scale, {}, {to.x, to.y}, std::move(spec));
}

TweenId Tweens::fade(Node& node, float from, float to, TweenSpec spec) {
    return make(node, Prop::Opacity, {from}, {to}, std::move(spec));
}

TweenId Tweens::fadeTo(Node& node, float to, TweenSpec spec) {
    return make(node, Prop::Opacity, {}, {to}, std::move(spec));
}

TweenId Tweens::value(Node& owner, float from, float to, std::function<void(float)> set, TweenSpec spec) {
    Tween t;
    t.node = &owner;
    t.prop = Prop::Value;
    t.from[0] = from;
    t.to[0] = to;
    t.set = std::move(set);
    t.spec = std::move(spec);
    return add(std::move(t));
}

TweenId Tweens::add(Tween t) {
    t.id = m_next++;
    t.alive = t.node->aliveToken();
    // The goal is set even when a delay holds the tween back, so the node has its final scale from
    // the start; settle takes it away again.
    if (t.prop == Prop::Scale) t.node->setScaleGoal({t.to[0], t.to[1]});
    // A tween without delay takes its start value at once, so nothing shows for a frame at the
    // old value (windows that open from scale 0, for example).
    if (t.spec.delay <= 0) {
        t.begun = true;
        capture(t);
        // A tween of zero duration skips its start value and jumps to its end at the next update
        // that reaches it.
        if (t.spec.duration > 0) apply(t, 0);
    }
    TweenId id = t.id;
    // Growing m_tweens here would invalidate the reference that update is holding. A waiting tween
    // first advances in the next update.
    if (m_updating)
        m_added.push_back(std::move(t));
    else
        m_tweens.push_back(std::move(t));
    return id;
}

void Tweens::capture(Tween& t) {
    if (!t.fromCurrent) return;
    switch (t.prop) {
    case Prop::Position: {
        Vec3 p = t.node->position();
        t.from[0] = p.x; t.from[1] = p.y; t.from[2] = p.z;
        break;
    }
    case Prop::Scale:
        t.from[0] = t.node->scale().x;
        t.from[1] = t.node->scale().y;
        break;
    case Prop::Opacity:
        t.from[0] = t.node->opacity();
        break;
    case Prop::Value:
        break;
    }
}

// Easings may leave 0..1, so values can pass the end: a scale from 0 to 1 with OutBack is about
// 1.088 at half time.
void Tweens::apply(Tween& t, float fraction) {
    float e = ease(t.spec.ease, fraction);
    auto lerp = [&](int i) { return t.from[i] + (t.to[i] - t.from[i]) * e; };
    // The last step lands exactly on the end value.
    if (fraction >= 1) {
        e = 1;
    }
    switch (t.prop) {
    case Prop::Position:
        t.node->setPosition(fraction >= 1 ? Vec3{t.to[0], t.to[1], t.to[2]} : Vec3{lerp(0), lerp(1), lerp(2)});
        break;
    case Prop::Scale:
        t.node->setScale(fraction >= 1 ? Vec2{t.to[0], t.to[1]} : Vec2{lerp(0), lerp(1)});
        break;
    case Prop::Opacity:
        t.node->setOpacity(fraction >= 1 ? t.to[0] : lerp(0));
        break;
    case Prop::Value:
        if (t.set) t.set(fraction >= 1 ? t.to[0] : lerp(0));
        break;
    }
}

void Tweens::update(const FrameTime& time) {
    m_updating = true;
    for (std::size_t i = 0; i < m_tweens.size(); ++i) {
        Tween& t = m_tweens[i];
        if (t.dead) continue;
        // A tween whose node is gone is dropped without its callback, and before anything touches
        // the node pointer.
        if (!t.alive.alive()) {
            t.dead = true;
            continue;
        }
        t.elapsed += time.deltaOf(t.spec.time);
        if (t.elapsed < t.spec.delay) continue;
        if (!t.begun) {
            t.begun = true;
            capture(t);
        }
        // Time past the delay counts as movement: a delay of 0.1, a duration of 0.3 and 0.25
        // elapsed leave run at 0.15 and the fraction at 0.5.
        float run = t.elapsed - t.spec.delay;
        float fraction = t.spec.duration <= 0 ? 1.0f : std::min(1.0f, run / t.spec.duration);
        apply(t, fraction);
        if (fraction >= 1) {
            // Dead before the callback, so that inside it running gives false and a kill cannot
            // complete the tween a second time.
            t.dead = true;
            settle(t);
            // The callback may start or kill tweens; it is moved out so the vector can change.
            auto done = std::move(t.spec.onComplete);
            if (done) done();
        }
    }
    m_updating = false;
    std::erase_if(m_tweens, [](const Tween& t) { return t.dead; });
    for (auto& t : m_added) m_tweens.push_back(std::move(t));
    m_added.clear();
}

// Without complete the node stays where the tween had brought it; with it, even a tween still in
// its delay jumps to its end.
void Tweens::kill(const Node& node, bool complete) {
    auto killOne = [&](Tween& t) {
        // The token also keeps an old tween from matching a new node that was given the same
        // address.
        if (t.dead || t.node != &node || !t.alive.alive()) return;
        t.dead = true;
        settle(t);
        if (complete) {
            apply(t, 1);
            auto done = std::move(t.spec.onComplete);
            if (done) done();
        }
    };
    // Indexes, not references: a completion callback may start new tweens.
    for (std::size_t i = 0; i < m_tweens.size(); ++i) killOne(m_tweens[i]);
    for (std::size_t i = 0; i < m_added.size(); ++i) killOne(m_added[i]);
    if (!m_updating) std::erase_if(m_tweens, [](const Tween& t) { return t.dead; });
}

void Tweens::kill(TweenId id, bool complete) {
    auto killOne = [&](std::vector<Tween>& v) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            Tween& t = v[i];
            if (t.id != id || t.dead) continue;
            t.dead = true;
            if (t.alive.alive()) settle(t);
            if (complete && t.alive.alive()) {
                apply(t, 1);
                auto done = std::move(t.spec.onComplete);
                if (done) done();
            }
            return true;
        }
        return false;
    };
    if (!killOne(m_tweens)) killOne(m_added);
    if (!m_updating) std::erase_if(m_tweens, [](const Tween& t) { return t.dead; });
}

// Needs a live node. With scale tweens 5 and 8 on one node, the end of 5 leaves the goal set by 8
// in place, since ids grow with each start.
void Tweens::settle(Tween& t) {
    if (t.prop != Prop::Scale) return;
    // A later scale tween on the same node keeps its own goal.
    for (const auto* v : {&m_tweens, &m_added})
        for (const auto& o : *v)
            if (&o != &t && !o.dead && o.node == t.node && o.prop == Prop::Scale && o.id > t.id) return;
    t.node->clearScaleGoal();
}

// Stops everything without end values or completion callbacks. During an update the entries are
// only marked, since the loop is still walking the vector.
void Tweens::killAll() {
    for (auto* v : {&m_tweens, &m_added})
        for (auto& t : *v) {
            if (!t.dead && t.alive.alive()) settle(t);
            t.dead = true;
        }
    if (!m_updating) m_tweens.clear();
}

// A tween waiting out its delay counts as running. Ids start at 1, so 0 can stand for no tween.
bool Tweens::running(TweenId id) const {
    for (const auto* v : {&m_tweens, &m_added})
        for (const auto& t : *v)
            if (t.id == id) return !t.dead && t.alive.alive();
    return false;
}

bool Tweens::anyOn(const Node& node) const {
    for (const auto* v : {&m_tweens, &m_added})
        for (const auto& t : *v)
            if (t.node == &node && !t.dead && t.alive.alive()) return true;
    return false;
}

} // namespace bb::engine
