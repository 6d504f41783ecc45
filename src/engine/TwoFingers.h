#pragma once
// Two fingers on the screen as one gesture: where their midpoint is, how far they spread and
// how far they turned since the second one came down. The engine feeds it every frame's finger
// events (platform::InputFrame::fingers) and InputState shows the result to the controllers,
// which decide what the gesture does (the scene editor sizes and turns an object with it).
#include "base/Geometry.h"
#include "engine/Canvas.h"
#include "platform/Input.h"

#include <optional>
#include <vector>

namespace bb::engine {

/// The gesture of the first two fingers down, in canvas units.
struct TwoFingerGesture {
    /// The fingers' midpoint when the second came down, and now.
    Vec2 startCentre;
    Vec2 centre;
    /// Their distance now over their distance at the start.
    float scale = 1;
    /// How far the line between them turned since the start, degrees clockwise on screen.
    float degrees = 0;
    /// The frame the second finger came down in.
    bool began = false;
    /// The frame one of the two lifted in: the last report of the gesture, at its last place.
    bool ended = false;
};

class TwoFingers {
public:
    /// Takes one frame's finger events; returns the gesture as it stands after them (none while
    /// fewer than two fingers touch, except in the frame one of them lifts).
    std::optional<TwoFingerGesture> take(const std::vector<platform::FingerEvent>& events, const CanvasMapping& map);

private:
    struct Finger {
        long long id;
        Vec2 at;
    };
    /// Turns since the start, kept across the half-turn so that a long twist keeps counting.
    float turnSinceStart() const;

    std::vector<Finger> m_down; // in the order they came down
    bool m_active = false;
    float m_startDistance = 0;
    float m_startAngle = 0;
    float m_lastTurn = 0;
    TwoFingerGesture m_gesture;
};

} // namespace bb::engine
