#pragma once
// The scene editor's avatar strip (category 0): one slot per saved avatar, newest first, each
// with its picture and three buttons (delete, copy, edit), behind an add button. A tap on a slot
// places that avatar into the scene.
//
// A thousand avatars must open at once and stay light. So the strip keeps, per avatar, only the
// picture's compressed bytes (the record's Base64 PNG text) and its pixel size, read when the
// strip is filled; the pictures are decoded on the engine's job workers and held as textures
// only by the slots near the visible part of the strip (the newest iScrollMax when the strip is
// filled, then a window that follows the scrolling, one slot step of iScrollItemInter at a time).
// A slot whose record cannot be read is moved aside into the record layer's broken folder, never
// deleted, and the folder is numbered again.
#include "core/records/RecordStore.h"
#include "engine/Controller.h"
#include "engine/Node.h"
#include "scene/AvatarStrip.h"
#include "scene/AvatarStripPicture.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bb {

namespace core {
class Singleton;
} // namespace core

namespace engine {
class Image;
class ScrollView;
} // namespace engine

class AvatarStripController : public engine::Controller, public AvatarStrip {
public:
    core::Singleton* S_Singleton = nullptr;
    /// Number of avatar files, and of slots.
    int iAvatarCount = 0;
    /// Most avatar files (the global object's limit).
    int iSaveDataMax = 1000;
    /// Slot j shows avatar file j.
    std::vector<engine::Node*> L_AvatarButton;
    /// The picture of slot j: its compressed bytes, its size and the key its texture is shared by.
    std::vector<std::shared_ptr<const AvatarStripPicture>> L_AvatarSprite;
    std::vector<int> L_AvatarWidth;
    std::vector<int> L_AvatarHeight;
    /// The strip's moving content: the add button first, then the slots, newest first.
    engine::Node* GO_ScrollContentA = nullptr;
    engine::ScrollView* SR_Avatar = nullptr;
    /// Slots given pictures from the newest end when the strip is filled.
    int iScrollMax = 6;
    /// Width of one slot step in scene units: a card wide enough for two finger-sized buttons
    /// side by side under the avatar.
    int iScrollItemInter = 300;
    /// The step position last handled and the one just computed.
    int iScrollIndex = 0;
    int iScrollCurrent = 0;

    // Filling and the folder.
    void LoadAvatarList() override;
    /// Restores the folder's numbering and counts its files.
    void AvatarFileReset();
    /// The file that slot j shows: j itself, unless the folder could not be numbered without gaps.
    int fileNumber(int j) const;

    // The slot's and the strip's buttons.
    void OnClickAvatarSlot(int j);
    void OnClickAvatarAdd();
    void OnClickAvatarCopy(int j);
    void OnClickAvatarDelete(int j);
    void OnClickAvatarEdit(int j);
    /// Called whenever the strip scrolls: gives pictures to the slots near the view.
    void ScrollViewChanged();

    /// The accepted delete question: deletes the avatar file the global object's hand-over
    /// names (`handOver().avatar`) and its slot.
    void AvatarDelete() override;
    /// Removes slot j (its file is gone or was deleted) and numbers the folder again.
    void AvatarListDelete(int j);
    /// The 0.2 s glide of the strip one slot to the left (after a copy).
    engine::Routine LerpToScrollPosition();

    // AvatarStrip
    void SetOwner(AvatarStripOwner& owner) override { m_owner = &owner; }
    engine::ScrollView* ScrollView() override { return SR_Avatar; }
    int AvatarCount() const override { return iAvatarCount; }
    float NormalizedScrollX() const override;

    /// The slot of file j, or null.
    engine::Node* slot(int j) const;
    /// The thumbnail image of slot j.
    engine::Image* thumbnail(int j) const;
    /// True when slot j holds its picture (it is near the view).
    bool bound(int j) const;

    void bind() override;
    void update() override;

private:
    RecordStore<ASaveData> store() const;
    void resetFolder(RecordStore<ASaveData>& avatars);
    /// Reads the folder and makes a slot per readable avatar; unreadable ones are moved aside.
    void fill();
    /// Takes every slot out of the strip.
    void clearSlots();
    void destroySlot(engine::Node& s);
    /// After the files changed: the slots' file numbers, or the strip filled again when the
    /// folder no longer matches the slots one to one.
    void syncNumbers();
    /// Creates the slot for a picture; it is put into the strip at the end.
    engine::Node& makeSlot(const std::shared_ptr<const AvatarStripPicture>& picture);
    /// Names the slots "Button_" + list index and puts slot j at child position iAvatarCount − j.
    void arrangeSlots();
    /// Gives pictures to the slots first … last (inclusive, counted down) and takes them from the others.
    void bindRange(int first, int last);
    void bindSlot(int j);
    void unbindSlot(int j);
    /// The index of a slot from its name, or from the name of a slot button's parent.
    static std::optional<int> indexOf(const engine::Node& pressed);
    /// True when slot j's file is still on disk; otherwise says so and drops the slot.
    bool fileStillThere(int j);
    /// Slots whose pictures the workers found unreadable: their files are moved aside.
    void setAsideUnreadable();

    AvatarStripOwner* m_owner = nullptr;
    std::vector<char> m_bound;
    // The file number of each slot: 0 … n − 1 whenever the folder could be numbered again.
    std::vector<int> m_numbers;
    std::uint64_t m_nextKey = 0;
};

} // namespace bb
