#pragma once
// What two fingers and the wheel do to a placed object: the object follows the fingers as if
// pinned to them, growing as they spread and turning as they turn, about their midpoint; the
// wheel grows it (or turns it, with Shift) a step at a time where it stands.
#include "base/Geometry.h"
#include "engine/TwoFingers.h"

namespace bb::scene {

/// An object's size, turn and place (canvas units).
struct SizedObject {
    Vec2 at;
    float scale = 1;
    float rotation = 0;
};

/// Where the fingers take an object that was at `start` when the second finger came down: its
/// scale kept within the document's range, and the place moved only as far as that scale allows.
SizedObject pinched(const SizedObject& start, const engine::TwoFingerGesture& gesture);

/// One wheel turn of `steps` over an object: it grows by kWheelGrowth a step (shrinks for
/// negative steps), or with Shift turns by kWheelDegrees a step clockwise.
SizedObject wheeled(const SizedObject& now, float steps, bool shift);

inline constexpr float kWheelGrowth = 1.1f;
inline constexpr float kWheelDegrees = 15;
/// The wheel's gesture ends (and is one step of the history) once it rests this long.
inline constexpr float kWheelPauseSeconds = 0.4f;

} // namespace bb::scene
