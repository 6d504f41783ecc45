#pragma once
// Tweens: a node's position, scale, opacity (or any float) moved from a start to an end over a
// duration with a named easing, on game or real time, with a completion callback. A tween dies
// with its node.
#include "base/Geometry.h"
#include "engine/Node.h"
#include "engine/Time.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace bb::engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InBack, OutBack, InOutBack,
    InCirc, OutCirc, InOutCirc,
    InSine, OutSine, InOutSine,
    OutBounce, OutElastic,
};

/// The eased fraction for t in 0..1 (t is clamped). Back easings overshoot by 1.70158.
float ease(Ease e, float t);
/// The easing's name as written ("InBack"); parseEase accepts the same names.
const char* easeName(Ease e);
bool parseEase(std::string_view name, Ease& out);

struct TweenSpec {
    float duration = 0.3f;
    Ease ease = Ease::Linear;
    TimeKind time = TimeKind::Game;
    float delay = 0;                  // seconds before the tween starts moving
    std::function<void()> onComplete; // runs once, after the final value is set
};

using TweenId = std::uint64_t;

class Tweens {
public:
    // Each starts a tween on `node` and returns its id. The "To" forms start from the node's
    // value when the tween begins (after its delay).
    TweenId move(Node& node, Vec3 from, Vec3 to, TweenSpec spec);
    TweenId moveTo(Node& node, Vec3 to, TweenSpec spec);
    TweenId scale(Node& node, Vec2 from, Vec2 to, TweenSpec spec);
    TweenId scaleTo(Node& node, Vec2 to, TweenSpec spec);
    TweenId fade(Node& node, float from, float to, TweenSpec spec);
    TweenId fadeTo(Node& node, float to, TweenSpec spec);
    /// A float handed to `set` each frame; it dies with `owner`.
    TweenId value(Node& owner, float from, float to, std::function<void(float)> set, TweenSpec spec);

    /// Stops every tween of the node; with `complete` they jump to their end and call back.
    void kill(const Node& node, bool complete = false);
    void kill(TweenId id, bool complete = false);
    void killAll();
    bool running(TweenId id) const;
    bool anyOn(const Node& node) const;
    std::size_t count() const { return m_tweens.size(); }

    /// Advances every tween by the frame's game or real delta (the engine calls it once per frame).
    void update(const FrameTime& time);

private:
    enum class Prop { Position, Scale, Opacity, Value };
    struct Tween {
        TweenId id = 0;
        Node* node = nullptr;
        AliveToken alive;
        Prop prop = Prop::Position;
        bool fromCurrent = false;
        bool begun = false;
        float from[3] = {0, 0, 0};
        float to[3] = {0, 0, 0};
        std::function<void(float)> set;
        TweenSpec spec;
        float elapsed = 0;
        bool dead = false;
    };
    TweenId add(Tween t);
    TweenId make(Node& node, Prop prop, std::initializer_list<float> from, std::initializer_list<float> to,
                 TweenSpec spec);
    void apply(Tween& t, float fraction);
    void capture(Tween& t);
    /// A scale tween that ends or is stopped lets its node rest at its scale again.
    void settle(Tween& t);

    std::vector<Tween> m_tweens;
    TweenId m_next = 1;
    bool m_updating = false;
    std::vector<Tween> m_added; // started during update; joined after it
};

} // namespace bb::engine
