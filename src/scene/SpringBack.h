#pragma once
// Where a let-go object goes when it would be lost off the edge. A child who drops an object
// with less than a quarter of it in the part of the scene in view could not find it again (what
// the bottom bar covers is no help: a press there reaches the bar), so it springs back until it
// shows whole; an object bigger than the room keeps to the room's middle on that axis. It moves
// along the axes it left by only, so one dropped far below the bottom keeps its x.
#include "base/Geometry.h"
#include "engine/Canvas.h"

#include <optional>

namespace bb::scene {

class SpringBack {
public:
    /// The least share of an object's area that keeps it where it was let go.
    static constexpr float kShownShare = 0.25f;
    /// The spring's length, as long as the bar's other motions.
    static constexpr float kSeconds = 0.3f;

    /// How far an object whose rectangle is `body` (canvas units) moves so as to show whole in
    /// `room`; none when at least a quarter of it shows there already.
    static std::optional<Vec2> offset(const engine::CanvasRect& body, const engine::CanvasRect& room);
};

} // namespace bb::scene
