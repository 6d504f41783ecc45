#pragma once
// What an item picker grid reports a tapped button to. The avatar editor and the scene editor
// implement these, so the grid does not depend on either editor.
namespace bb {

class AvatarGridOwner {
public:
    virtual ~AvatarGridOwner() = default;
    /// A part grid's button: the item's number in its category.
    virtual void onClickItem(int entry) = 0;
    /// A colour grid's button (−1 for the extra first entry of the odd-eye and hair-tint grids).
    virtual void onClickColorItem(int index) = 0;
};

class SceneGridOwner {
public:
    virtual ~SceneGridOwner() = default;
    virtual void OnClickPreset(int iIndex) = 0;
    virtual void OnClickBackground(int iIndex) = 0;
    virtual void OnClickItem(int iIndex) = 0;
};

} // namespace bb
