#include "scene/AvatarStripController.h"

#include "base/Log.h"
#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "scene/SInfoController.h"
#include "widgets/RowName.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace bb::scene {

using core::Singleton;

namespace {

constexpr const char* kSlotTemplate = "Prefab/Scroll_Avatar";
// The slot's children, in the order the template gives them.
constexpr std::size_t kFrame = 0, kDelete = 1, kCopy = 2, kEdit = 3;
// The content's left margin before the add button, and the room the thumbnail has on its card:
// the part the avatar stands in, above the card's buttons (Prefab/Scroll_Avatar).
constexpr float kMargin = 20;
constexpr float kThumbRoomW = 180, kThumbRoomH = 200;

} // namespace

void AvatarStripController::bind() {
    m_view = views::AvatarStripView::bind(*this, *this);
    m_view.SR_Avatar->onScrolled = [this](Vec2) { onScrolled(); };
}

RecordStore<ASaveData> AvatarStripController::store() const {
    return RecordStore<ASaveData>(engine().platform().device().dataDir());
}

void AvatarStripController::renumberFolder() {
    RecordStore<ASaveData> avatars = store();
    resetFolder(avatars);
}

void AvatarStripController::resetFolder(RecordStore<ASaveData>& avatars) {
    avatars.renumber();
    m_fileCount = avatars.count();
}

int AvatarStripController::fileNumber(int j) const {
    return j >= 0 && j < static_cast<int>(m_numbers.size()) ? m_numbers[static_cast<std::size_t>(j)] : j;
}

void AvatarStripController::loadAvatarList() {
    m_global = Singleton::instance;
    m_fileLimit = m_global->avatarSaveMax();
    fill();
    // The place the strip stood before a visit to the avatar editor.
    if (float x = m_global->handOver().stripScroll; x != 0) {
        m_view.SR_Avatar->setHorizontalNormalizedPosition(x);
        m_global->handOver().stripScroll = 0;
        onScrolled();
    }
}

void AvatarStripController::fill() {
    RecordStore<ASaveData> avatars = store();
    // The listing renumbers first, so normally the files are 0 … n − 1. When the folder could not
    // be tidied (an entry that cannot be moved holds a number), every record file is still listed,
    // by its own number.
    RecordListing<ASaveData, AvatarStripPicture> listing(avatars, avatarStripPicture);
    const std::size_t files = listing.numbers().size();
    // Reading and checking a thousand records is most of the cost of opening the editor, so the
    // files are read side by side on the engine's job workers and this thread (where it may not
    // wait, this thread reads them all). Each item checks one file of the listing.
    engine().jobs().forEach(files, [&listing](std::size_t) { listing.step(1); });
    // What could not be used is set aside by now and the rest numbered as the folder is.
    m_numbers.clear();
    for (auto& listed : listing.rest()) {
        listed.record.key = "avatar-strip/" + std::to_string(m_nextKey++);
        auto shared = std::make_shared<const AvatarStripPicture>(std::move(listed.record));
        m_slots.push_back(&makeSlot(shared));
        m_pictures.push_back(std::move(shared));
        m_bound.push_back(0);
        m_numbers.push_back(listed.number);
    }
    m_fileCount = static_cast<int>(m_slots.size());
    if (m_fileCount == 0) return;
    arrangeSlots();
    bindRange(m_fileCount - 1, std::max(0, m_fileCount - kBoundSlots));
}

void AvatarStripController::destroySlot(engine::Node& s) {
    // The slot leaves the strip at once (its node goes at the frame's next safe point).
    s.setActive(false);
    s.setName("Button_removed");
    s.setAsLastSibling();
    s.destroy();
}

void AvatarStripController::clearSlots() {
    for (int j = 0; j < static_cast<int>(m_slots.size()); ++j) unbindSlot(j);
    for (engine::Node* s : m_slots) destroySlot(*s);
    m_slots.clear();
    m_pictures.clear();
    m_bound.clear();
    m_numbers.clear();
    m_fileCount = 0;
}

void AvatarStripController::syncNumbers() {
    std::vector<int> now = store().numbers();
    if (now.size() == m_slots.size()) {
        m_numbers = std::move(now);
        return;
    }
    // Only when files could neither be moved nor renamed: list the folder again from scratch.
    log::warn("avatar strip: the avatar folder no longer matches the strip; it is read again");
    clearSlots();
    m_scrollStep = 0;
    fill();
}

engine::Node& AvatarStripController::makeSlot(const std::shared_ptr<const AvatarStripPicture>& picture) {
    engine::Node& s = engine().screens().instantiate(kSlotTemplate, *m_view.GO_ScrollContentA);
    if (s.childCount() <= kEdit || s.child(kFrame).childCount() == 0)
        throw engine::BindError(std::string("avatar strip: ") + kSlotTemplate + " lacks its frame or buttons");
    // A handler finds its slot by the pressed node's name, so it stays right after renumbering.
    auto wire = [this](engine::Node& n, void (AvatarStripController::*fn)(int)) {
        auto& button = n.getOrAdd<engine::Button>();
        button.onClick = [this, &n, fn] {
            if (auto j = indexOf(n)) (this->*fn)(*j);
        };
    };
    wire(s, &AvatarStripController::onClickAvatarSlot);
    wire(s.child(kDelete), &AvatarStripController::onClickAvatarDelete);
    wire(s.child(kCopy), &AvatarStripController::onClickAvatarCopy);
    wire(s.child(kEdit), &AvatarStripController::onClickAvatarEdit);
    // The thumbnail takes the avatar's size in the scene, shrunk to fit its card.
    engine::Node& thumb = s.child(kFrame).child(0);
    const Vec2 size = m_owner ? Vec2{m_owner->thumbnailWidth(picture->width), m_owner->thumbnailHeight(picture->height)}
                              : Vec2{static_cast<float>(picture->width), static_cast<float>(picture->height)};
    thumb.setSize(size);
    const float fit = size.x > 0 && size.y > 0 ? std::min({1.0f, kThumbRoomW / size.x, kThumbRoomH / size.y}) : 1.0f;
    thumb.setScale({fit, fit});
    return s;
}

void AvatarStripController::arrangeSlots() {
    const int n = static_cast<int>(m_slots.size());
    const float step = static_cast<float>(kSlotStep);
    for (int j = 0; j < n; ++j) {
        engine::Node& s = *m_slots[static_cast<std::size_t>(j)];
        s.setName(widgets::rowName(static_cast<std::size_t>(j)));
        // Labelled like handlers with their argument, so scripts can tap "OnClickAvatarCopy(3)".
        s.get<engine::Button>()->setHandler("OnClickAvatarSlot", j);
        s.child(kDelete).get<engine::Button>()->setHandler("OnClickAvatarDelete", j);
        s.child(kCopy).get<engine::Button>()->setHandler("OnClickAvatarCopy", j);
        s.child(kEdit).get<engine::Button>()->setHandler("OnClickAvatarEdit", j);
        s.setSiblingIndex(static_cast<std::size_t>(n - j));
        s.setPosition(Vec3{kMargin + step * (static_cast<float>(n - j) + 0.5f), 0, 0});
    }
    engine::Node& add = *m_view.Btn_AvatarAdd;
    add.setSiblingIndex(0);
    add.setPosition(Vec3{kMargin + step * 0.5f, 0, 0});
    engine::Node& content = *m_view.GO_ScrollContentA;
    const Vec2 size = content.size();
    content.setSize({std::max(m_view.SR_Avatar->node().size().x, 2 * kMargin + step * static_cast<float>(n + 1)), size.y});
}

engine::Node* AvatarStripController::slot(int j) const {
    if (j < 0 || j >= static_cast<int>(m_slots.size())) return nullptr;
    return m_slots[static_cast<std::size_t>(j)];
}

engine::Image* AvatarStripController::thumbnail(int j) const {
    engine::Node* s = slot(j);
    return s ? s->child(kFrame).child(0).get<engine::Image>() : nullptr;
}

std::vector<int> AvatarStripController::pictureWidths() const {
    std::vector<int> widths;
    for (const auto& picture : m_pictures) widths.push_back(picture->width);
    return widths;
}

bool AvatarStripController::bound(int j) const {
    return j >= 0 && j < static_cast<int>(m_bound.size()) && m_bound[static_cast<std::size_t>(j)];
}

void AvatarStripController::bindSlot(int j) {
    if (bound(j)) return;
    engine::Image* image = thumbnail(j);
    if (!image) return;
    const auto& picture = m_pictures[static_cast<std::size_t>(j)];
    auto entry = engine().pictures().entry(picture->key, pictureSource(picture));
    // A slot near the view is made before the scrolling that shows it, not when it first draws.
    engine().pictures().prefetch(*entry);
    image->setPictureEntry(std::move(entry));
    m_bound[static_cast<std::size_t>(j)] = 1;
}

void AvatarStripController::unbindSlot(int j) {
    if (!bound(j)) return;
    // An empty picture lets go of the entry: the texture goes when no placed avatar shows it.
    if (engine::Image* image = thumbnail(j)) image->setPicture("");
    m_bound[static_cast<std::size_t>(j)] = 0;
}

void AvatarStripController::bindRange(int first, int last) {
    first = std::min(first, m_fileCount - 1);
    last = std::max(last, 0);
    // Only the slots that change are touched, so a picture already shown is never decoded again.
    for (int j = 0; j < m_fileCount; ++j)
        if (j > first || j < last) unbindSlot(j);
    for (int j = first; j >= last; --j) bindSlot(j);
}

void AvatarStripController::onScrolled() {
    if (!m_owner || !m_owner->stripShown() || m_fileCount < kBoundSlots) return;
    const int a = static_cast<int>(std::trunc(m_view.GO_ScrollContentA->position().x / static_cast<float>(kSlotStep)));
    if (a == m_scrollStep) return;
    int c = m_fileCount + a - kBoundSlots;
    int first = m_fileCount + a;
    if (c < 0) {
        first = kBoundSlots;
        c = 0;
    }
    bindRange(first, c);
    m_scrollStep = a;
}

float AvatarStripController::normalizedScrollX() const { return m_view.SR_Avatar->horizontalNormalizedPosition(); }

std::optional<int> AvatarStripController::indexOf(const engine::Node& pressed) {
    // A slot's own buttons sit one level below the slot.
    int j = widgets::rowNumberOf(pressed.name());
    if (j < 0 && pressed.parent()) j = widgets::rowNumberOf(pressed.parent()->name());
    if (j < 0) return std::nullopt;
    return j;
}

bool AvatarStripController::fileStillThere(int j) {
    if (store().has(fileNumber(j))) return true;
    m_owner->infoWindow().avatarFileError();
    dropSlot(j);
    return false;
}

void AvatarStripController::onClickAvatarSlot(int j) {
    if (!m_owner || !slot(j)) return;
    if (m_owner->placedAvatarCount() >= m_global->maxAvatarCount()) {
        m_owner->infoWindow().avatarLimit(m_global->maxAvatarCount());
        return;
    }
    if (!fileStillThere(j)) return;
    const auto& picture = m_pictures[static_cast<std::size_t>(j)];
    m_owner->placeAvatar(engine().pictures().entry(picture->key, pictureSource(picture)), picture->width,
                         picture->height, j, picture->base64);
}

void AvatarStripController::onClickAvatarAdd() {
    if (!m_owner) return;
    if (m_fileCount >= m_fileLimit) {
        m_owner->infoWindow().avatarAddFull();
        return;
    }
    m_owner->sounds().playClick();
    // Above every file, so a new avatar takes no one's place also when the folder has gaps.
    m_global->handOver().avatar = std::max(m_fileCount, store().next());
    m_owner->infoWindow().avatarAddQuestion();
}

void AvatarStripController::onClickAvatarEdit(int j) {
    if (!m_owner || !slot(j)) return;
    if (!fileStillThere(j)) return;
    m_owner->sounds().playClick();
    m_global->handOver().avatar = fileNumber(j);
    m_owner->infoWindow().avatarEditQuestion();
}

void AvatarStripController::onClickAvatarDelete(int j) {
    if (!m_owner || !slot(j)) return;
    if (!fileStillThere(j)) return;
    m_owner->sounds().playClick();
    m_global->handOver().avatar = fileNumber(j);
    m_owner->infoWindow().avatarDeleteQuestion();
}

void AvatarStripController::deleteAvatar() {
    const int number = m_global->handOver().avatar;
    const auto at = std::find(m_numbers.begin(), m_numbers.end(), number);
    if (at == m_numbers.end()) return;
    const int j = static_cast<int>(at - m_numbers.begin());
    if (auto removed = store().remove(number); !removed) {
        log::error("avatar strip: avatar " + std::to_string(j) + " cannot be deleted: " + removed.error().message);
        // A file that is still there keeps its slot, so the strip goes on matching the folder.
        if (store().has(number)) {
            if (m_owner) m_owner->infoWindow().avatarDeleteFailed();
            return;
        }
    }
    dropSlot(j);
}

void AvatarStripController::dropSlot(int j) {
    engine::Node* s = slot(j);
    if (!s) return;
    --m_scrollStep;
    unbindSlot(j);
    destroySlot(*s);
    const auto at = static_cast<std::ptrdiff_t>(j);
    m_slots.erase(m_slots.begin() + at);
    m_pictures.erase(m_pictures.begin() + at);
    m_bound.erase(m_bound.begin() + at);
    if (at < static_cast<std::ptrdiff_t>(m_numbers.size())) m_numbers.erase(m_numbers.begin() + at);
    renumberFolder();
    m_fileCount = static_cast<int>(m_slots.size());
    syncNumbers();
    if (m_fileCount == 0) return;
    arrangeSlots();
    if (m_fileCount < kBoundSlots) bindRange(m_fileCount - 1, 0);
    else onScrolled();
}

void AvatarStripController::onClickAvatarCopy(int j) {
    if (!m_owner || !slot(j)) return;
    if (!fileStillThere(j)) return;
    RecordStore<ASaveData> avatars = store();
    const int number = fileNumber(j);
    if (m_fileCount >= m_fileLimit) {
        m_owner->infoWindow().avatarCopied(false);
        return;
    }
    m_owner->sounds().playClick();
    // The files move first: a copy that cannot be written (a full disk) leaves the strip as it
    // was and says that the copy failed, instead of showing a slot that has no file. The folder
    // has room, so this is not the limit's message.
    if (auto copied = avatars.copy(number); !copied) {
        log::error("avatar strip: avatar " + std::to_string(j) + " cannot be copied: " + copied.error().message);
        renumberFolder();
        m_owner->infoWindow().avatarCopyFailed();
        return;
    }
    const auto at = static_cast<std::ptrdiff_t>(j);
    auto picture = m_pictures[static_cast<std::size_t>(j)];
    engine::Node& copy = makeSlot(picture);
    m_slots.insert(m_slots.begin() + at, &copy);
    m_pictures.insert(m_pictures.begin() + at, picture);
    m_bound.insert(m_bound.begin() + at, 0);
    renumberFolder();
    m_fileCount = static_cast<int>(m_slots.size());
    syncNumbers();
    arrangeSlots();
    // The copy shows the same picture as its source (one shared texture).
    if (bound(j + 1) || m_fileCount <= kBoundSlots) bindSlot(j);
    if (m_fileCount > 2) startRoutine(glideOneSlot());
    m_owner->infoWindow().avatarCopied(true);
}

engine::Routine AvatarStripController::glideOneSlot() {
    engine::Node& content = *m_view.GO_ScrollContentA;
    const Vec3 p0 = content.position();
    const Vec3 p1{p0.x - static_cast<float>(kSlotStep), p0.y, p0.z};
    float t = 0;
    while (t < 1) {
        const float e = 1 - (1 - t) * (1 - t);
        content.setPosition(Vec3{p0.x + (p1.x - p0.x) * e, p0.y, p0.z});
        onScrolled();
        co_await engine::nextFrame();
        t += 5 * engine().time().realDelta;
    }
    content.setPosition(p1);
    onScrolled();
}

void AvatarStripController::update() { setAsideUnreadable(); }

void AvatarStripController::setAsideUnreadable() {
    // A record whose header looked right can still hold a picture that does not decode; the
    // workers say so, and that file is moved aside like any other unreadable record.
    for (int j = m_fileCount - 1; j >= 0; --j) {
        if (!bound(j)) continue;
        const engine::PictureEntry* entry = thumbnail(j)->pictureEntry();
        if (!entry || !entry->error().starts_with(kUnreadablePicture)) continue;
        if (!store().setAside(fileNumber(j), entry->error())) {
            unbindSlot(j);
            continue;
        }
        dropSlot(j);
    }
}

} // namespace bb::scene
