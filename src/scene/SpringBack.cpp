#include "scene/SpringBack.h"

namespace bb::scene {

namespace {

/// The move along one axis that brings [low, low + length] inside [roomLow, roomLow + room].
float into(float low, float length, float roomLow, float room) {
    if (length > room) return (roomLow + room / 2) - (low + length / 2);
    if (low < roomLow) return roomLow - low;
    if (low + length > roomLow + room) return (roomLow + room) - (low + length);
    return 0;
}

} // namespace

std::optional<Vec2> SpringBack::offset(const engine::CanvasRect& body, const engine::CanvasRect& room) {
    const float area = body.width * body.height;
    // An object without an area (a picture not loaded yet) counts as its centre.
    const bool shown = area > 0 ? [&] {
        const engine::CanvasRect seen = body.intersect(room);
        return seen.width * seen.height >= kShownShare * area;
    }()
                                : room.contains(body.center());
    if (shown) return std::nullopt;
    return Vec2{into(body.left, body.width, room.left, room.width), into(body.bottom, body.height, room.bottom, room.height)};
}

} // namespace bb::scene
