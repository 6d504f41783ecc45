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

namespace bb {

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
    GO_ScrollContentA = &find("GO_ScrollContentA");
    SR_Avatar = find("SR_Avatar").get<engine::ScrollView>();
    if (!SR_Avatar) throw engine::BindError("avatar strip: SR_Avatar has no scroll view");
    SR_Avatar->onScrolled = [this](Vec2) { ScrollViewChanged(); };
    handle("OnClickAvatarAdd", [this] { OnClickAvatarAdd(); });
}

RecordStore<ASaveData> AvatarStripController::store() const {
    return RecordStore<ASaveData>(engine().platform().device().dataDir());
}

void AvatarStripController::AvatarFileReset() {
    RecordStore<ASaveData> avatars = store();
    resetFolder(avatars);
}

void AvatarStripController::resetFolder(RecordStore<ASaveData>& avatars) {
    avatars.renumber();
    iAvatarCount = avatars.count();
}

int AvatarStripController::fileNumber(int j) const {
    return j >= 0 && j < static_cast<int>(m_numbers.size()) ? m_numbers[static_cast<std::size_t>(j)] : j;
}

void AvatarStripController::LoadAvatarList() {
    S_Singleton = Singleton::instance;
    iSaveDataMax = S_Singleton->avatarSaveMax();
    fill();
    // The place the strip stood before a visit to the avatar editor.
    if (float x = S_Singleton->handOver().stripScroll; x != 0) {
        SR_Avatar->setHorizontalNormalizedPosition(x);
        S_Singleton->handOver().stripScroll = 0;
        ScrollViewChanged();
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
        L_AvatarButton.push_back(&makeSlot(shared));
        L_AvatarWidth.push_back(shared->width);
        L_AvatarHeight.push_back(shared->height);
        L_AvatarSprite.push_back(std::move(shared));
        m_bound.push_back(0);
        m_numbers.push_back(listed.number);
    }
    iAvatarCount = static_cast<int>(L_AvatarButton.size());
    if (iAvatarCount == 0) return;
    arrangeSlots();
    bindRange(iAvatarCount - 1, std::max(0, iAvatarCount - iScrollMax));
}

void AvatarStripController::destroySlot(engine::Node& s) {
    // The slot leaves the strip at once (its node goes at the frame's next safe point).
    s.setActive(false);
    s.setName("Button_removed");
    s.setAsLastSibling();
    s.destroy();
}

void AvatarStripController::clearSlots() {
    for (int j = 0; j < static_cast<int>(L_AvatarButton.size()); ++j) unbindSlot(j);
    for (engine::Node* s : L_AvatarButton) destroySlot(*s);
    L_AvatarButton.clear();
    L_AvatarSprite.clear();
    L_AvatarWidth.clear();
    L_AvatarHeight.clear();
    m_bound.clear();
    m_numbers.clear();
    iAvatarCount = 0;
}

void AvatarStripController::syncNumbers() {
    std::vector<int> now = store().numbers();
    if (now.size() == L_AvatarButton.size()) {
        m_numbers = std::move(now);
        return;
    }
    // Only when files could neither be moved nor renamed: list the folder again from scratch.
    log::warn("avatar strip: the avatar folder no longer matches the strip; it is read again");
    clearSlots();
    iScrollIndex = 0;
    fill();
}

engine::Node& AvatarStripController::makeSlot(const std::shared_ptr<const AvatarStripPicture>& picture) {
    engine::Node& s = engine().screens().instantiate(kSlotTemplate, *GO_ScrollContentA);
    if (s.childCount() <= kEdit || s.child(kFrame).childCount() == 0)
        throw engine::BindError(std::string("avatar strip: ") + kSlotTemplate + " lacks its frame or buttons");
    // A handler finds its slot by the pressed node's name, so it stays right after renumbering.
    auto wire = [this](engine::Node& n, void (AvatarStripController::*fn)(int)) {
        auto& button = n.getOrAdd<engine::Button>();
        button.onClick = [this, &n, fn] {
            if (auto j = indexOf(n)) (this->*fn)(*j);
        };
    };
    wire(s, &AvatarStripController::OnClickAvatarSlot);
    wire(s.child(kDelete), &AvatarStripController::OnClickAvatarDelete);
    wire(s.child(kCopy), &AvatarStripController::OnClickAvatarCopy);
    wire(s.child(kEdit), &AvatarStripController::OnClickAvatarEdit);
    // The thumbnail takes the avatar's size in the scene, shrunk to fit its card.
    engine::Node& thumb = s.child(kFrame).child(0);
    const Vec2 size = m_owner ? Vec2{m_owner->ThumbnailWidth(picture->width), m_owner->ThumbnailHeight(picture->height)}
                              : Vec2{static_cast<float>(picture->width), static_cast<float>(picture->height)};
    thumb.setSize(size);
    const float fit = size.x > 0 && size.y > 0 ? std::min({1.0f, kThumbRoomW / size.x, kThumbRoomH / size.y}) : 1.0f;
    thumb.setScale({fit, fit});
    return s;
}

void AvatarStripController::arrangeSlots() {
    const int n = static_cast<int>(L_AvatarButton.size());
    const float step = static_cast<float>(iScrollItemInter);
    for (int j = 0; j < n; ++j) {
        engine::Node& s = *L_AvatarButton[static_cast<std::size_t>(j)];
        s.setName(std::string(kRowPrefix) + std::to_string(j));
        // Labelled like handlers with their argument, so scripts can tap "OnClickAvatarCopy(3)".
        s.get<engine::Button>()->setHandler("OnClickAvatarSlot", j);
        s.child(kDelete).get<engine::Button>()->setHandler("OnClickAvatarDelete", j);
        s.child(kCopy).get<engine::Button>()->setHandler("OnClickAvatarCopy", j);
        s.child(kEdit).get<engine::Button>()->setHandler("OnClickAvatarEdit", j);
        s.setSiblingIndex(static_cast<std::size_t>(n - j));
        s.setPosition(Vec3{kMargin + step * (static_cast<float>(n - j) + 0.5f), 0, 0});
    }
    if (engine::Node* add = GO_ScrollContentA->find("Btn_AvatarAdd")) {
        add->setSiblingIndex(0);
        add->setPosition(Vec3{kMargin + step * 0.5f, 0, 0});
    }
    const Vec2 size = GO_ScrollContentA->size();
    GO_ScrollContentA->setSize({std::max(SR_Avatar->node().size().x, 2 * kMargin + step * static_cast<float>(n + 1)), size.y});
}

engine::Node* AvatarStripController::slot(int j) const {
    if (j < 0 || j >= static_cast<int>(L_AvatarButton.size())) return nullptr;
    return L_AvatarButton[static_cast<std::size_t>(j)];
}

engine::Image* AvatarStripController::thumbnail(int j) const {
    engine::Node* s = slot(j);
    return s ? s->child(kFrame).child(0).get<engine::Image>() : nullptr;
}

bool AvatarStripController::bound(int j) const {
    return j >= 0 && j < static_cast<int>(m_bound.size()) && m_bound[static_cast<std::size_t>(j)];
}

void AvatarStripController::bindSlot(int j) {
    if (bound(j)) return;
    engine::Image* image = thumbnail(j);
    if (!image) return;
    const auto& picture = L_AvatarSprite[static_cast<std::size_t>(j)];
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
    first = std::min(first, iAvatarCount - 1);
    last = std::max(last, 0);
    // Only the slots that change are touched, so a picture already shown is never decoded again.
    for (int j = 0; j < iAvatarCount; ++j)
        if (j > first || j < last) unbindSlot(j);
    for (int j = first; j >= last; --j) bindSlot(j);
}

void AvatarStripController::ScrollViewChanged() {
    if (!m_owner || !m_owner->StripShown() || iAvatarCount < iScrollMax) return;
    const int a = static_cast<int>(std::trunc(GO_ScrollContentA->position().x / static_cast<float>(iScrollItemInter)));
    iScrollCurrent = a;
    if (a == iScrollIndex) return;
    int c = iAvatarCount + a - iScrollMax;
    int first = iAvatarCount + a;
    if (c < 0) {
        first = iScrollMax;
        c = 0;
    }
    bindRange(first, c);
    iScrollIndex = iScrollCurrent;
}

float AvatarStripController::NormalizedScrollX() const { return SR_Avatar ? SR_Avatar->horizontalNormalizedPosition() : 0; }

std::optional<int> AvatarStripController::indexOf(const engine::Node& pressed) {
    // A slot's own buttons sit one level below the slot.
    int j = rowNumberOf(pressed.name());
    if (j < 0 && pressed.parent()) j = rowNumberOf(pressed.parent()->name());
    if (j < 0) return std::nullopt;
    return j;
}

bool AvatarStripController::fileStillThere(int j) {
    if (store().has(fileNumber(j))) return true;
    m_owner->InfoWindow().AvatarFileError();
    AvatarListDelete(j);
    return false;
}

void AvatarStripController::OnClickAvatarSlot(int j) {
    if (!m_owner || !slot(j)) return;
    if (m_owner->PlacedAvatarCount() >= S_Singleton->maxAvatarCount()) {
        m_owner->InfoWindow().LimitAvatarMaxcount(S_Singleton->maxAvatarCount());
        return;
    }
    if (!fileStillThere(j)) return;
    const auto& picture = L_AvatarSprite[static_cast<std::size_t>(j)];
    m_owner->PlaceAvatar(engine().pictures().entry(picture->key, pictureSource(picture)), picture->width,
                         picture->height, j, picture->base64);
}

void AvatarStripController::OnClickAvatarAdd() {
    if (!m_owner) return;
    if (iAvatarCount >= iSaveDataMax) {
        m_owner->InfoWindow().AvatarAddFull();
        return;
    }
    m_owner->Sounds().playClick();
    // Above every file, so a new avatar takes no one's place also when the folder has gaps.
    S_Singleton->handOver().avatar = std::max(iAvatarCount, store().next());
    m_owner->InfoWindow().AvatarAdd();
}

void AvatarStripController::OnClickAvatarEdit(int j) {
    if (!m_owner || !slot(j)) return;
    if (!fileStillThere(j)) return;
    m_owner->Sounds().playClick();
    S_Singleton->handOver().avatar = fileNumber(j);
    m_owner->InfoWindow().AvatarEdit();
}

void AvatarStripController::OnClickAvatarDelete(int j) {
    if (!m_owner || !slot(j)) return;
    if (!fileStillThere(j)) return;
    m_owner->Sounds().playClick();
    S_Singleton->handOver().avatar = fileNumber(j);
    m_owner->InfoWindow().AvatarDelete();
}

void AvatarStripController::AvatarDelete() {
    const int number = S_Singleton->handOver().avatar;
    const auto at = std::find(m_numbers.begin(), m_numbers.end(), number);
    if (at == m_numbers.end()) return;
    const int j = static_cast<int>(at - m_numbers.begin());
    if (auto removed = store().remove(number); !removed) {
        log::error("avatar strip: avatar " + std::to_string(j) + " cannot be deleted: " + removed.error().message);
        // A file that is still there keeps its slot, so the strip goes on matching the folder.
        if (store().has(number)) {
            if (m_owner) m_owner->InfoWindow().AvatarDeleteFailed();
            return;
        }
    }
    AvatarListDelete(j);
}

void AvatarStripController::AvatarListDelete(int j) {
    engine::Node* s = slot(j);
    if (!s) return;
    --iScrollIndex;
    unbindSlot(j);
    destroySlot(*s);
    const auto at = static_cast<std::ptrdiff_t>(j);
    L_AvatarButton.erase(L_AvatarButton.begin() + at);
    L_AvatarSprite.erase(L_AvatarSprite.begin() + at);
    L_AvatarWidth.erase(L_AvatarWidth.begin() + at);
    L_AvatarHeight.erase(L_AvatarHeight.begin() + at);
    m_bound.erase(m_bound.begin() + at);
    if (at < static_cast<std::ptrdiff_t>(m_numbers.size())) m_numbers.erase(m_numbers.begin() + at);
    AvatarFileReset();
    iAvatarCount = static_cast<int>(L_AvatarButton.size());
    syncNumbers();
    if (iAvatarCount == 0) return;
    arrangeSlots();
    if (iAvatarCount < iScrollMax) bindRange(iAvatarCount - 1, 0);
    else ScrollViewChanged();
}

void AvatarStripController::OnClickAvatarCopy(int j) {
    if (!m_owner || !slot(j)) return;
    if (!fileStillThere(j)) return;
    RecordStore<ASaveData> avatars = store();
    const int number = fileNumber(j);
    if (iAvatarCount >= iSaveDataMax) {
        m_owner->InfoWindow().AvatarCopy(false);
        return;
    }
    m_owner->Sounds().playClick();
    // The files move first: a copy that cannot be written (a full disk) leaves the strip as it
    // was and says that the copy failed, instead of showing a slot that has no file. The folder
    // has room, so this is not the limit's message.
    if (auto copied = avatars.copy(number); !copied) {
        log::error("avatar strip: avatar " + std::to_string(j) + " cannot be copied: " + copied.error().message);
        AvatarFileReset();
        m_owner->InfoWindow().AvatarCopyFailed();
        return;
    }
    const auto at = static_cast<std::ptrdiff_t>(j);
    auto picture = L_AvatarSprite[static_cast<std::size_t>(j)];
    engine::Node& copy = makeSlot(picture);
    L_AvatarButton.insert(L_AvatarButton.begin() + at, &copy);
    L_AvatarSprite.insert(L_AvatarSprite.begin() + at, picture);
    L_AvatarWidth.insert(L_AvatarWidth.begin() + at, picture->width);
    L_AvatarHeight.insert(L_AvatarHeight.begin() + at, picture->height);
    m_bound.insert(m_bound.begin() + at, 0);
    iAvatarCount = static_cast<int>(L_AvatarButton.size());
    AvatarFileReset();
    iAvatarCount = static_cast<int>(L_AvatarButton.size());
    syncNumbers();
    arrangeSlots();
    // The copy shows the same picture as its source (one shared texture).
    if (bound(j + 1) || iAvatarCount <= iScrollMax) bindSlot(j);
    if (iAvatarCount > 2) startRoutine(LerpToScrollPosition());
    m_owner->InfoWindow().AvatarCopy(true);
}

engine::Routine AvatarStripController::LerpToScrollPosition() {
    const Vec3 p0 = GO_ScrollContentA->position();
    const Vec3 p1{p0.x - static_cast<float>(iScrollItemInter), p0.y, p0.z};
    float t = 0;
    while (t < 1) {
        const float e = 1 - (1 - t) * (1 - t);
        GO_ScrollContentA->setPosition(Vec3{p0.x + (p1.x - p0.x) * e, p0.y, p0.z});
        ScrollViewChanged();
        co_await engine::nextFrame();
        t += 5 * engine().time().realDelta;
    }
    GO_ScrollContentA->setPosition(p1);
    ScrollViewChanged();
}

void AvatarStripController::update() { setAsideUnreadable(); }

void AvatarStripController::setAsideUnreadable() {
    // A record whose header looked right can still hold a picture that does not decode; the
    // workers say so, and that file is moved aside like any other unreadable record.
    for (int j = iAvatarCount - 1; j >= 0; --j) {
        if (!bound(j)) continue;
        const engine::PictureEntry* entry = thumbnail(j)->pictureEntry();
        if (!entry || !entry->error().starts_with(kUnreadablePicture)) continue;
        if (!store().setAside(fileNumber(j), entry->error())) {
            unbindSlot(j);
            continue;
        }
        AvatarListDelete(j);
    }
}

} // namespace bb
