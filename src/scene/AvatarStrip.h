#pragma once
// How the avatar strip (category 0 of the scene editor) and the editor meet. The strip is a
// controller of its own inside panel 0; the editor takes it from its view when it binds, hands
// it the owner below, and calls it back for the steps the editor's start and its message window
// own.
#include <memory>
#include <string>

namespace bb::engine {
class Node;
class PictureEntry;
class ScrollView;
} // namespace bb::engine

namespace bb::core {
class SoundsController;
} // namespace bb::core

namespace bb::scene {

class SInfoController;

/// What the scene editor offers the strip.
class AvatarStripOwner {
public:
    virtual ~AvatarStripOwner() = default;
    /// Places an avatar showing `picture` (width x height pixels) into the scene, as a tap on
    /// slot `slot` does: refused with the avatar-limit message when the scene holds its 20
    /// avatars (null then); otherwise the click sound, a new object from "Prefab/Image_Avatar"
    /// sized by the avatar rule, named, relayed to the drag controller. The picture is the
    /// slot's own entry of the picture cache, so a placed avatar and its slot share one texture.
    /// `png` is the picture as its record stores it (Base64 PNG).
    virtual engine::Node* placeAvatar(std::shared_ptr<engine::PictureEntry> picture, int width, int height,
                                      int slot, std::shared_ptr<const std::string> png) = 0;
    /// Avatars in the scene now.
    virtual int placedAvatarCount() const = 0;
    /// The thumbnail size of a picture of that pixel size (the avatar sizing rule).
    virtual float thumbnailWidth(int pixelWidth) const = 0;
    virtual float thumbnailHeight(int pixelHeight) const = 0;
    /// The screen's message window and sound player.
    virtual SInfoController& infoWindow() = 0;
    virtual core::SoundsController& sounds() = 0;
    /// True while the avatars' category is the one shown.
    virtual bool stripShown() const = 0;
};

/// What the strip offers the scene editor.
class AvatarStrip {
public:
    virtual ~AvatarStrip() = default;
    /// Called once from the editor's bind().
    virtual void setOwner(AvatarStripOwner& owner) = 0;
    /// Fills the strip (the editor's start) and restores the position kept across the visit to
    /// the avatar editor.
    virtual void loadAvatarList() = 0;
    /// The strip's scroll view (the editor scrolls it back to the start on a second tap).
    virtual engine::ScrollView& scrollView() = 0;
    /// Number of avatar files.
    virtual int avatarCount() const = 0;
    /// The accepted delete question: deletes the avatar file the global object's hand-over
    /// names (`handOver().avatar`) and its slot.
    virtual void deleteAvatar() = 0;
    /// The strip's normalised horizontal position (kept while the avatar editor is visited).
    virtual float normalizedScrollX() const = 0;
};

} // namespace bb::scene
