#pragma once
// What the save/load window needs of the screen it sits on (the scene editor): the scene to save
// and rebuild, the node drawing it for the thumbnail, and the two calls back. The window and the
// editor are peers that include nothing of each other: the window finds the editor above it by
// this interface, and the editor finds the window's actions as SceneStorageActions.
namespace bb::engine {
class Node;
}

namespace bb {

class SceneModel;
class SceneMessages;

class SaveLoadOwner {
public:
    virtual ~SaveLoadOwner() = default;
    /// The scene being edited.
    virtual SceneModel& SceneToSave() = 0;
    /// The node that draws the scene alone (no bar, grids, windows or menus).
    virtual engine::Node& SceneCanvas() = 0;
    /// Refreshes the selection marks of the preset and background grids after a rebuild.
    virtual void SelectedItem() = 0;
    /// The window has finished closing.
    virtual void ExitSaveLoad() = 0;
};

} // namespace bb
