#pragma once
// What an item picker grid reports a tapped button to. The avatar editor and the scene editor
// implement these, so the grid does not depend on either editor.
namespace bb::widgets {

class AvatarGridOwner {
public:
    virtual ~AvatarGridOwner() = default;
    /// A part grid's button: the item's number in its category.
    virtual void onClickItem(int item) = 0;
    /// A colour grid's button (−1 for the extra first entry of the odd-eye and hair-tint grids).
    virtual void onClickColorItem(int item) = 0;
};

class SceneGridOwner {
public:
    virtual ~SceneGridOwner() = default;
    /// The preset grid's button ("B"): the preset's number.
    virtual void onClickPreset(int preset) = 0;
    /// The background grid's button ("C"): the background's number.
    virtual void onClickBackground(int background) = 0;
    /// An object grid's button ("D" … "H"): the item's place in the grid.
    virtual void onClickItem(int item) = 0;
};

} // namespace bb::widgets
