/*
 * Keeps a flat vector of objects and works out stacking from their keys on demand. Restacking
 * edits share one path: `drawOrder` turns a layer's keys into a list of indices, the edit changes
 * that list, and `number` writes the places back as keys. Indices are positions in the vector, so
 * removing an object shifts those after it, and an index list taken earlier must be adjusted
 * before `number` uses it. Edits to place, mirroring, size or words leave the keys alone.
 */
#include "composition/SceneDocument.h"

#include "composition/KindTraits.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bb::composition {

float keptScale(float scale) {
    // Tested before the clamp, which would pass NaN through; an infinite scale also becomes 1, not
    // kMaxScale.
    if (!std::isfinite(scale)) return 1;
    return std::clamp(scale, kMinScale, kMaxScale);
}

float keptRotation(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    if (degrees > -180.0f && degrees <= 180.0f) return degrees;
    // `fmod` keeps the sign and leaves less than one full turn, so a single correction is enough:
    // 270 becomes -90, and -180 becomes 180.
    float r = std::fmod(degrees, 360.0f);
    if (r > 180.0f) r -= 360.0f;
    else if (r <= -180.0f) r += 360.0f;
    return r;
}

bool PlacedObject::operator==(const PlacedObject& o) const {
    // Shared pictures match by pointer without comparing their long texts; a null picture equals
    // only another null.
    const bool samePicture = picture == o.picture || (picture && o.picture && *picture == *o.picture);
    return kind == o.kind && code == o.code && samePicture && position == o.position && z == o.z &&
           mirrored == o.mirrored && text == o.text && scale == o.scale && rotation == o.rotation;
}

Layer SceneDocument::layerOf(ObjectKind kind) { return traitsOf(kind).layer; }

int SceneDocument::keyOffset(Layer layer) const {
    // Three and four times the item limit: past every key the layers behind can hold while the
    // main layer keeps to its three item kinds' worth.
    constexpr int kTimesItemLimit[kLayerCount] = {0, 3, 4};
    // With 100 items the layers start at 0, 300 and 400.
    return kTimesItemLimit[static_cast<std::size_t>(layer)] * m_limits.items;
}

std::size_t SceneDocument::count(ObjectKind kind) const {
    return static_cast<std::size_t>(
        std::count_if(m_objects.begin(), m_objects.end(), [kind](const PlacedObject& o) { return o.kind == kind; }));
}

std::vector<std::size_t> SceneDocument::indicesOf(ObjectKind kind) const {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        if (m_objects[i].kind == kind) out.push_back(i);
    return out;
}

std::size_t SceneDocument::placeInKind(std::size_t i) const {
    const ObjectKind kind = m_objects[i].kind;
    return static_cast<std::size_t>(std::count_if(m_objects.begin(), m_objects.begin() + static_cast<std::ptrdiff_t>(i),
                                                  [kind](const PlacedObject& o) { return o.kind == kind; }));
}

std::vector<std::size_t> SceneDocument::drawOrder(Layer layer) const {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        if (layerOf(m_objects[i].kind) == layer) order.push_back(i);
    // Place k goes to the first object (in the order as it stands) whose key says k; an object
    // moved to a place leaves its own, so the ones after it move up by one.
    const long long offset = keyOffset(layer);
    // Keys 2, 0, 1 on objects 0, 1, 2 of the main layer give 1, 0, 2 after place 0 and 1, 2, 0
    // after place 1. A place that no key names keeps whichever object stands there, so duplicate
    // or out-of-range keys still yield each object exactly once.
    for (std::size_t k = 0; k < order.size(); ++k) {
        for (std::size_t j = 0; j < order.size(); ++j) {
            // Widened because a stored key can be any int, and subtracting the offset from a very
            // low one would overflow.
            if (static_cast<long long>(m_objects[order[j]].z) - offset != static_cast<long long>(k)) continue;
            const std::size_t moved = order[j];
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(j));
            order.insert(order.begin() + static_cast<std::ptrdiff_t>(k), moved);
            break;
        }
    }
    return order;
}

void SceneDocument::number(const std::vector<std::size_t>& order, Layer layer) {
    const int offset = keyOffset(layer);
    for (std::size_t k = 0; k < order.size(); ++k) m_objects[order[k]].z = static_cast<int>(k) + offset;
}

void SceneDocument::restack(Layer layer) { number(drawOrder(layer), layer); }

std::size_t SceneDocument::place(PlacedObject object) {
    const Layer layer = layerOf(object.kind);
    const std::vector<std::size_t> order = drawOrder(layer);
    // Closes gaps left by stored keys, so that the layer's object count is the next free key.
    number(order, layer);
    object.z = static_cast<int>(order.size()) + keyOffset(layer);
    return append(std::move(object));
}

// Nothing is checked, clamped or renumbered here, unlike `place`.
std::size_t SceneDocument::append(PlacedObject object) {
    m_objects.push_back(std::move(object));
    return m_objects.size() - 1;
}

void SceneDocument::remove(std::size_t i) {
    if (i >= m_objects.size()) return;
    const ObjectKind kind = m_objects[i].kind;
    const Layer layer = layerOf(kind);
    std::vector<std::size_t> order = drawOrder(layer);
    order.erase(std::find(order.begin(), order.end(), i));
    // The order was read before the erase, so later indices drop by one: removing 1 from 2, 0, 1
    // leaves 1, 0.
    for (std::size_t& o : order)
        if (o > i) --o;
    m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(i));
    number(order, layer);
}

void SceneDocument::removeKind(ObjectKind kind) {
    const Layer layer = layerOf(kind);
    const std::vector<std::size_t> before = drawOrder(layer);
    // Where every object that stays will be.
    std::vector<std::size_t> moved(m_objects.size());
    std::size_t kept = 0;
    // The 0 for a removed object is a filler, skipped below. Removing A from A, B, A, B maps index
    // 1 to 0 and 3 to 1.
    for (std::size_t i = 0; i < m_objects.size(); ++i) moved[i] = m_objects[i].kind == kind ? 0 : kept++;
    std::vector<std::size_t> order;
    for (std::size_t i : before)
        if (m_objects[i].kind != kind) order.push_back(moved[i]);
    std::erase_if(m_objects, [kind](const PlacedObject& o) { return o.kind == kind; });
    number(order, layer);
}

void SceneDocument::clearObjects() { m_objects.clear(); }

void SceneDocument::moveTo(std::size_t i, Vec2 position) { m_objects[i].position = position; }

void SceneDocument::raise(std::size_t i) {
    const Layer layer = layerOf(m_objects[i].kind);
    std::vector<std::size_t> order = drawOrder(layer);
    const auto at = std::find(order.begin(), order.end(), i);
    if (at + 1 < order.end()) std::iter_swap(at, at + 1);
    number(order, layer);
}

bool SceneDocument::lower(std::size_t i) {
    const Layer layer = layerOf(m_objects[i].kind);
    std::vector<std::size_t> order = drawOrder(layer);
    const auto at = std::find(order.begin(), order.end(), i);
    // Returns before numbering, so irregular stored keys stay as they came.
    if (at == order.begin()) return false;
    std::iter_swap(at, at - 1);
    number(order, layer);
    return true;
}

void SceneDocument::setMirrored(std::size_t i, bool mirrored) { m_objects[i].mirrored = mirrored; }

void SceneDocument::setSizeAndTurn(std::size_t i, float scale, float rotation) {
    m_objects[i].scale = keptScale(scale);
    m_objects[i].rotation = keptRotation(rotation);
}

std::size_t SceneDocument::duplicate(std::size_t i, Vec2 offset) {
    PlacedObject copy = m_objects[i];
    copy.position = copy.position + offset;
    // The copy still carries the original's key here; `place` overwrites it.
    return place(std::move(copy));
}

void SceneDocument::setText(std::size_t i, std::string text) { m_objects[i].text = std::move(text); }

void SceneDocument::setBackground(int background) {
    m_background = background;
    // -1 marks the backdrop kind not in use, so the two setters each reset the other's field.
    m_preset = -1;
}

void SceneDocument::setPreset(int preset) {
    m_preset = preset;
    m_background = -1;
}

} // namespace bb::composition
