#pragma once
// The scene editor's avatar strip (category 0): one slot per saved avatar, newest first, each
// with its picture and three buttons (delete, copy, edit), behind an add button. A tap on a slot
// places that avatar into the scene.
//
// A thousand avatars must open at once and stay light. So the strip keeps, per avatar, only the
// picture's compressed bytes (the record's Base64 PNG text) and its pixel size, read when the
// strip is filled; the pictures are decoded on the engine's job workers and held as textures
// only by the slots near the visible part of the strip (the newest kBoundSlots when the strip is
// filled, then a window that follows the scrolling, one slot step of kSlotStep at a time).
// A slot whose record cannot be read is moved aside into the record layer's broken folder, never
// deleted, and the folder is numbered again.
#include "core/records/RecordStore.h"
#include "engine/Controller.h"
#include "engine/Node.h"
#include "scene/AvatarStrip.h"
#include "scene/AvatarStripPicture.h"
#include "views/scene/AvatarStripView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bb::core {
class Singleton;
} // namespace bb::core

namespace bb::engine {
class Image;
class ScrollView;
} // namespace bb::engine

namespace bb::scene {

class AvatarStripController : public engine::Controller, public AvatarStrip, private views::AvatarStripView::Handlers {
public:
    /// Slots given pictures from the newest end when the strip is filled.
    static constexpr int kBoundSlots = 6;
    /// Width of one slot step in scene units: a card wide enough for two finger-sized buttons
    /// side by side under the avatar.
    static constexpr int kSlotStep = 300;

    // AvatarStrip
    void setOwner(AvatarStripOwner& owner) override { m_owner = &owner; }
    void loadAvatarList() override;
    engine::ScrollView& scrollView() override { return *m_view.SR_Avatar; }
    int avatarCount() const override { return m_fileCount; }
    void deleteAvatar() override;
    float normalizedScrollX() const override;

    // The slots' buttons (wired by the strip itself, labelled "OnClickAvatarSlot(j)" and so on).
    void onClickAvatarSlot(int j);
    void onClickAvatarCopy(int j);
    void onClickAvatarDelete(int j);
    void onClickAvatarEdit(int j);
    /// Called whenever the strip scrolls: gives pictures to the slots near the view.
    void onScrolled();

    /// The most avatar files the folder takes (the global object's limit, from loadAvatarList).
    void setFileLimit(int files) { m_fileLimit = files; }

    /// The slots, slot j showing avatar file j, oldest first.
    const std::vector<engine::Node*>& slots() const { return m_slots; }
    /// The slot of file j, or null.
    engine::Node* slot(int j) const;
    /// The thumbnail image of slot j.
    engine::Image* thumbnail(int j) const;
    /// The pixel widths of the slots' pictures, slot by slot.
    std::vector<int> pictureWidths() const;
    /// True when slot j holds its picture (it is near the view).
    bool bound(int j) const;
    /// The slot step the strip's content stands at (0 at the start, negative to the left).
    int scrollStep() const { return m_scrollStep; }

    void bind() override;
    void update() override;

private:
    void onClickAvatarAdd() override;

    RecordStore<ASaveData> store() const;
    /// Restores the folder's numbering and counts its files.
    void renumberFolder();
    void resetFolder(RecordStore<ASaveData>& avatars);
    /// The file that slot j shows: j itself, unless the folder could not be numbered without gaps.
    int fileNumber(int j) const;
    /// Reads the folder and makes a slot per readable avatar; unreadable ones are moved aside.
    void fill();
    /// Takes every slot out of the strip.
    void clearSlots();
    void destroySlot(engine::Node& s);
    /// Removes slot j (its file is gone or was deleted) and numbers the folder again.
    void dropSlot(int j);
    /// After the files changed: the slots' file numbers, or the strip filled again when the
    /// folder no longer matches the slots one to one.
    void syncNumbers();
    /// Creates the slot for a picture; it is put into the strip at the end.
    engine::Node& makeSlot(const std::shared_ptr<const AvatarStripPicture>& picture);
    /// Names the slots "Button_" + list index and puts slot j at child position count − j.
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
    /// The 0.2 s glide of the strip one slot to the left (after a copy).
    engine::Routine glideOneSlot();

    views::AvatarStripView m_view;
    AvatarStripOwner* m_owner = nullptr;
    core::Singleton* m_global = nullptr;
    /// Number of avatar files, and of slots.
    int m_fileCount = 0;
    int m_fileLimit = 1000;
    std::vector<engine::Node*> m_slots;
    /// The picture of slot j: its compressed bytes, its size and the key its texture is shared by.
    std::vector<std::shared_ptr<const AvatarStripPicture>> m_pictures;
    std::vector<char> m_bound;
    // The file number of each slot: 0 … n − 1 whenever the folder could be numbered again.
    std::vector<int> m_numbers;
    std::uint64_t m_nextKey = 0;
    /// The slot step last handled.
    int m_scrollStep = 0;
};

} // namespace bb::scene
