#pragma once
// What the save/load window needs of the screen it sits on (the scene editor): the scene to save
// and rebuild, the node drawing it for the thumbnail, and the two calls back. The window and the
// editor are peers that include nothing of each other: the window finds the editor above it by
// this interface, and the editor finds the window's actions as SceneStorageActions.
namespace bb::engine {
class Node;
}

namespace bb::composition {

class SceneModel;

class SaveLoadOwner {
public:
    virtual ~SaveLoadOwner() = default;
    /// The scene being edited.
    virtual SceneModel& sceneToSave() = 0;
    /// The node that draws the scene alone (no bar, grids, windows or menus).
    virtual engine::Node& sceneCanvas() = 0;
    /// The scene was rebuilt from a saved file: the editor refreshes the selection marks of its
    /// preset and background grids.
    virtual void sceneRebuilt() = 0;
    /// The window has finished closing.
    virtual void saveLoadClosed() = 0;
    /// The scene shown is now what scene file `scene` holds (it was just saved there or loaded
    /// from it): nothing of it is unsaved, so the editor keeps no draft of it.
    virtual void sceneMatchesFile(int /*scene*/) {}
};

} // namespace bb::composition
