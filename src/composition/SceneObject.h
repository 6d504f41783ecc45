#pragma once
// What every scene object's node carries besides its picture: its kind and the name of what it
// shows ("D0050", "AvatarImage3"). The object itself (its code, place, key, mirror flag, words
// and an avatar's stored picture) is the scene document's; the node only shows it.
//
// The shown name is kept here instead of being read from the picture, because an animated
// item's picture changes with every frame while the item stays the same: its shown name is its
// item code, so telling its kind never depends on the frame playing.
#include "composition/ObjectKind.h"
#include "engine/Component.h"

#include <string>
#include <utility>

namespace bb::engine {
class TextInput;
}

namespace bb::composition {

class SceneObject : public engine::Component {
public:
    ObjectKind kind() const { return m_kind; }
    void setKind(ObjectKind kind) { m_kind = kind; }
    /// The name of what the object shows: an item code, "AvatarImage" + slot or "SceneImage" + index.
    const std::string& shownName() const { return m_shownName; }
    /// True for an item that plays an animation (its shown name is then the animation's item code).
    bool animated() const { return m_animated; }
    void setShown(std::string name, bool animated) {
        m_shownName = std::move(name);
        m_animated = animated;
    }

    /// The object's part, or null for a node that is not a scene object.
    static SceneObject* of(const engine::Node& node);
    /// A speech bubble's text field (null for other kinds).
    static engine::TextInput* textFieldOf(const engine::Node& node);

private:
    ObjectKind m_kind = ObjectKind::Avatar;
    std::string m_shownName;
    bool m_animated = false;
};

} // namespace bb::composition
