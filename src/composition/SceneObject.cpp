/*
 * Looks for the scene part on the node itself, but for the text field among its direct children,
 * where the first match wins.
 */
#include "composition/SceneObject.h"

#include "engine/Node.h"
#include "engine/TextInput.h"

namespace bb::composition {

SceneObject* SceneObject::of(const engine::Node& node) { return node.get<SceneObject>(); }

engine::TextInput* SceneObject::textFieldOf(const engine::Node& node) {
    for (std::size_t i = 0; i < node.childCount(); ++i)
        if (auto* field = node.child(i).get<engine::TextInput>()) return field;
    return nullptr;
}

} // namespace bb::composition
