#pragma once
// The scene editor's avatar strip (category 0): one slot per saved avatar, newest first, each
// with its picture and three buttons (delete, copy, edit), behind an add button. A tap on a slot
// places that avatar into the scene.
//
// A thousand avatars must open at once and stay light. So the strip keeps, per avatar, only the
// picture's compressed bytes (the record's Base64 PNG text) and its pixel size, read as its
// record is checked (the window's before the first frame, the others over the next frames); the pictures are decoded on the engine's job workers and held as textures
// only by the slots near the visible part of the strip (the newest kBoundSlots when the strip is
// filled, then a window that follows the scrolling, one slot step of kSlotStep at a time). Only
// those slots have nodes at all: a node whose slot scrolls away is hidden and dressed again for
// the next slot that comes into view, so the strip's nodes do not grow with the avatars.
// A slot whose record cannot be read is moved aside into the record layer's broken folder, never
// deleted, and the folder is numbered again.
#include "core/records/RecordStore.h"
#include "engine/Controller.h"
#include "engine/Node.h"
#include "scene/AvatarStrip.h"
#include "scene/AvatarStripPicture.h"
#include "views/scene/AvatarStripView.h"

#include <cstdint>
#include <cstddef>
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
    /// Records checked per frame after the first: a thousand avatars take 20 frames, each a
    /// fraction of a millisecond on the job workers.
    static constexpr std::size_t kChecksPerFrame = 50;
    /// True while records wait to be checked.
    bool checking() const { return m_listing != nullptr; }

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

    /// The slots that have nodes now, oldest first: the window of slots near the view (every
    /// slot while the strip holds few), slot(j) showing avatar file j.
    const std::vector<engine::Node*>& slots() const { return m_window; }
    /// The slot of file j while it is near the view, or null.
    engine::Node* slot(int j) const;
    /// The thumbnail image of slot j, or null while it is away from the view.
    engine::Image* thumbnail(int j) const;
    /// The pixel widths of every avatar's picture, file by file (0 while its record waits).
    std::vector<int> pictureWidths() const;
    /// True when slot j holds its picture (it is near the view).
    bool bound(int j) const { return slot(j) != nullptr; }
    /// The slot step the strip's content stands at (0 at the start, negative to the left).
    int scrollStep() const { return m_scrollStep; }
    /// Slot nodes made so far, shown or kept for reuse (they never grow with the avatars).
    std::size_t nodesMade() const { return m_window.size() + m_spare.size(); }

    void bind() override;
    void update() override;

private:
    void onClickAvatarAdd() override;

    RecordStore<ASaveData> store() const;
    /// Restores the folder's numbering and counts its files.
    void renumberFolder();
    void resetFolder(RecordStore<ASaveData>& avatars);
    bool hasFile(int j) const { return j >= 0 && j < m_fileCount; }
    /// The file that slot j shows: j itself, unless the folder could not be numbered without gaps.
    int fileNumber(int j) const;
    /// Reads the folder and keeps every readable avatar's picture; unreadable ones are moved aside.
    void fill();
    /// Slot j's picture with its compressed text: read from its file again when the slot left
    /// the window before (a file that no longer reads leaves it without, so it is set aside).
    void keepText(int j);
    /// Slot j's picture without its text, kept out of the window: its size is all it needs there.
    void dropText(int j);
    /// Checks the records of slots lo … hi not checked yet (the window, before it is shown).
    void checkNow(int lo, int hi);
    /// Checks up to `files` more records, newest first, and takes in what they gave.
    void checkSome(std::size_t files);
    /// Takes in the records checked since the last call: kept ones get their pictures, the
    /// slots of those set aside go. Once every record is checked the listing ends.
    /// True when slots went or the slots took their final numbers.
    bool absorbChecked();
    /// Checks every record still waiting, before the files change (a copy, a delete, an
    /// edit, an add or setting a file aside), since until then the listing owns the folder.
    /// Returns slot j's index afterwards (slots set aside meanwhile may move it), or −1.
    int finishChecking(int j = -1);
    /// Takes every slot out of the strip.
    void clearSlots();
    /// Removes slot j (its file is gone or was deleted) and numbers the folder again.
    void dropSlot(int j);
    /// After the files changed: the slots' file numbers, or the strip filled again when the
    /// folder no longer matches the slots one to one.
    void syncNumbers();
    /// A slot node for the window: one kept from an earlier window, or a new one.
    engine::Node& takeNode();
    /// A node leaves the window: its picture goes and it waits, hidden, to be reused.
    void releaseNode(engine::Node& s);
    /// Makes the node show file j: its name, its handlers' labels, its place and its picture.
    void dress(engine::Node& s, int j);
    /// Sizes the content for every avatar and puts the window's slots in their places.
    void showWindow(int lo, int hi);
    /// The window for the content's current place, and the slots in it shown.
    void followScroll();
    /// Slots in the window: enough for the view's width and a slot step beyond each side.
    int windowSlots() const;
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
    /// The nodes of the slots near the view, files m_lo … m_lo + size − 1; the others have none,
    /// so a thousand avatars cost a thousand small entries, not eight thousand nodes to walk
    /// every frame.
    std::vector<engine::Node*> m_window;
    int m_lo = 0;
    /// The slots whose pictures keep their text: the window, or the one about to show.
    int m_keepLo = 0, m_keepHi = -1;
    /// Nodes out of the window, hidden, kept for the next slots that come into view.
    std::vector<engine::Node*> m_spare;
    /// The picture of slot j: its compressed bytes, its size and the key its texture is shared by.
    /// Null while its record waits to be checked (only slots away from the view wait). Only the
    /// window's pictures keep their text, so a thousand avatars hold a handful of pictures' bytes.
    std::vector<std::shared_ptr<const AvatarStripPicture>> m_pictures;
    /// The listing that checks the records after the first frame: the window's first, then a
    /// fixed share every frame, newest first (the same frames in every run). Until it ends the
    /// folder is its own, and the slots are numbered as it listed them.
    std::unique_ptr<RecordStore<ASaveData>> m_listingStore;
    std::unique_ptr<RecordListing<ASaveData, AvatarStripPicture>> m_listing;
    // The file number of each slot: 0 … n − 1 whenever the folder could be numbered again.
    std::vector<int> m_numbers;
    std::uint64_t m_nextKey = 0;
    /// The slot step last handled.
    int m_scrollStep = 0;
};

} // namespace bb::scene
