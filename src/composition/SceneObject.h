#pragma once
// What every scene object carries besides its picture: its kind, the name of what it shows
// ("D0050", "AvatarImage3"), and for an avatar the picture it shows as the record stores it.
//
// The shown name is kept here instead of being read from the picture, because an animated
// item's picture changes with every frame while the item stays the same: its shown name is its
// item code, so telling its kind (the trash) and saving it never depend on the frame playing.
#include "engine/Component.h"

#include <memory>
#include <string>

namespace bb::engine {
class TextInput;
}

namespace bb {

class SceneObject : public engine::Component {
public:
    /// The object's category: 0 avatar, 3 miscellaneous item … 7 letter.
    int iKind = 0;
    /// The name of what the object shows: an item code, "AvatarImage" + slot or "SceneImage" + index.
    std::string sShownName;
    /// True for an item that plays an animation (its shown name is the animation's item code).
    bool bAnimated = false;
    /// For an avatar: its picture as Base64 PNG text, shared with where it came from.
    std::shared_ptr<const std::string> avatarPicture;

    /// The object's part, or null for a node that is not a scene object.
    static SceneObject* of(const engine::Node& node);
    /// A speech bubble's text field (null for other kinds).
    static engine::TextInput* textFieldOf(const engine::Node& node);
};

} // namespace bb
