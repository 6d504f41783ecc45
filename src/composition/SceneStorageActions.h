#pragma once
// What the scene editor and its message window ask of the save/load window, which sits beside
// them as a peer: the two actions a confirmed question runs, and the number of usable scenes.
namespace bb::composition {

class SceneStorageActions {
public:
    virtual ~SceneStorageActions() = default;
    /// Deletes scene file `scene` (the child confirmed the question).
    virtual void deleteScene(int scene) = 0;
    /// Saves the scene being edited over scene file `scene`, keeping its title (the child
    /// confirmed the question).
    virtual void overwriteScene(int scene) = 0;
    /// The saved scenes the list accepts, every file checked (a broken file is not a scene).
    virtual int listedSceneCount() = 0;
};

} // namespace bb::composition
