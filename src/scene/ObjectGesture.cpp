#include "scene/ObjectGesture.h"

#include "composition/SceneDocument.h"
#include "engine/Node.h"

#include <cmath>

namespace bb::scene {

SizedObject pinched(const SizedObject& start, const engine::TwoFingerGesture& g) {
    SizedObject out;
    out.scale = composition::keptScale(start.scale * g.scale);
    out.rotation = composition::keptRotation(start.rotation + g.degrees);
    // The object keeps its place relative to the fingers: its offset from their midpoint turns
    // with them and grows as much as the object could.
    const float grown = start.scale > 0 ? out.scale / start.scale : 1;
    out.at = g.centre + engine::turnedClockwise((start.at - g.startCentre) * grown, g.degrees);
    return out;
}

SizedObject wheeled(const SizedObject& now, float steps, bool shift) {
    SizedObject out = now;
    if (shift) out.rotation = composition::keptRotation(now.rotation + kWheelDegrees * steps);
    else out.scale = composition::keptScale(now.scale * std::pow(kWheelGrowth, steps));
    return out;
}

} // namespace bb::scene
