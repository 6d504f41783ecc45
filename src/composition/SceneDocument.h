#pragma once
// The scene as a value, and the one truth about it: the backdrop and every object with its kind,
// what it shows, where it stands, its stacking key, its mirror flag and its words. The scene
// editor changes it and shows the change (SceneModel, SceneComposer); a save writes it to a
// record and a load reads it from one (SceneCodec.h); playback, thumbnails and GIFs show it.
//
// Objects keep the order they were placed (or stored) in; the objects of one kind, in that
// order, are the kind's list: the record's array order and the nodes' numbering (Image_Etc0 …).
//
// Stacking keys are kept as the record stores them: the place in the layer's drawing order plus
// the layer's offset (0 for the main layer, 3 and 4 times the item limit for effects and
// letters). A record read from elsewhere may hold keys that are no such numbering; the drawing
// order is then what the app has always made of them (`drawOrder`), and the keys stay as they
// came until the next change to their layer numbers them again.
#include "base/Geometry.h"
#include "composition/ObjectKind.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace bb::composition {

/// How many objects one scene holds: avatars, and objects of each item kind (counted apart).
struct Limits {
    int avatars = 20;
    int items = 100;
    bool operator==(const Limits&) const = default;
};

/// How small and how large a child can make an object, as factors of its drawn size.
inline constexpr float kMinScale = 0.3f;
inline constexpr float kMaxScale = 3.0f;
/// A scale kept within kMinScale .. kMaxScale (1 for one that is no number).
float keptScale(float scale);
/// A turn brought into (-180, 180] (0 for one that is no number).
float keptRotation(float degrees);

struct PlacedObject {
    ObjectKind kind = ObjectKind::Item;
    /// What an item shows, as stored: its code ("D0050", "E0161"). Empty for an avatar.
    std::string code;
    /// An avatar's picture as the record stores it (Base64 PNG text), shared with where it came
    /// from; null for the other kinds.
    std::shared_ptr<const std::string> picture;
    /// In the containers' units (scene units, the reference canvas's).
    Vec2 position;
    /// The stacking key (see above).
    int z = 0;
    bool mirrored = false;
    /// A speech bubble's words.
    std::string text;
    /// Its size, as a factor of its drawn size (kMinScale .. kMaxScale), and its turn in
    /// degrees, clockwise as seen, in (-180, 180]. A mirrored object is flipped first and then
    /// turned, so it is the mirror image of the same object turned the other way.
    float scale = 1;
    float rotation = 0;

    /// Pictures compare by their text, not by who shares them.
    bool operator==(const PlacedObject& o) const;
};

class SceneDocument {
public:
    SceneDocument() = default;
    explicit SceneDocument(Limits limits) : m_limits(limits) {}

    const Limits& limits() const { return m_limits; }
    /// The limit of one kind: 20 avatars, 100 of each item kind.
    int limitOf(ObjectKind kind) const { return kind == ObjectKind::Avatar ? m_limits.avatars : m_limits.items; }
    /// The preset shown, or −1 when the backdrop is a background.
    int preset() const { return m_preset; }
    /// The background shown, or −1 under a preset.
    int background() const { return m_background; }

    const std::vector<PlacedObject>& objects() const { return m_objects; }
    const PlacedObject& object(std::size_t i) const { return m_objects[i]; }
    std::size_t size() const { return m_objects.size(); }
    bool empty() const { return m_objects.empty(); }

    static Layer layerOf(ObjectKind kind);
    /// What the keys of a layer start at.
    int keyOffset(Layer layer) const;
    std::size_t count(ObjectKind kind) const;
    /// True while one more object of that kind fits.
    bool canAdd(ObjectKind kind) const { return count(kind) < static_cast<std::size_t>(limitOf(kind)); }
    /// The objects of one kind, in the kind's order.
    std::vector<std::size_t> indicesOf(ObjectKind kind) const;
    /// Object i's place in its kind's list (its node is named by it).
    std::size_t placeInKind(std::size_t i) const;
    /// The objects of a layer back to front. For keys that number the layer this is their order;
    /// for any others it is what sorting the layer by its keys one place at a time makes of the
    /// objects in document order (place k taken by the first object whose key says k).
    std::vector<std::size_t> drawOrder(Layer layer) const;

    // Changes, as the editor makes them.
    /// Adds an object in front of its layer (the layer's keys numbered again first); returns
    /// its index. The limit is the caller's to check.
    std::size_t place(PlacedObject object);
    /// Adds an object as stored, keys and all (a record being read).
    std::size_t append(PlacedObject object);
    /// Removes one object; its layer's keys are numbered again.
    void remove(std::size_t i);
    /// Removes every object of a kind; its layer's keys are numbered again.
    void removeKind(ObjectKind kind);
    /// Removes every object; the backdrop stays.
    void clearObjects();
    void moveTo(std::size_t i, Vec2 position);
    /// Numbers a layer's keys by its drawing order.
    void restack(Layer layer);
    /// One place further to the front, unless it is in front already; the layer is numbered
    /// again either way.
    void raise(std::size_t i);
    /// One place further to the back; false (and nothing changed) when it is the back-most.
    bool lower(std::size_t i);
    void setMirrored(std::size_t i, bool mirrored);
    /// Sizes and turns an object (kept within the ranges above).
    void setSizeAndTurn(std::size_t i, float scale, float rotation);
    /// A copy of object i, `offset` away from it, in front of its layer; returns its index. The
    /// limit is the caller's to check.
    std::size_t duplicate(std::size_t i, Vec2 offset);
    void setText(std::size_t i, std::string text);
    /// A background in place of whatever backdrop was shown.
    void setBackground(int background);
    /// A preset in place of whatever backdrop was shown.
    void setPreset(int preset);
    /// The limits, for a scene held to others than the editor's (the keys are not renumbered).
    void setLimits(Limits limits) { m_limits = limits; }

    bool operator==(const SceneDocument&) const = default;

private:
    /// Numbers the keys of `order`'s objects by their place in it.
    void number(const std::vector<std::size_t>& order, Layer layer);

    Limits m_limits;
    int m_preset = -1;
    int m_background = 0;
    std::vector<PlacedObject> m_objects;
};

} // namespace bb::composition
