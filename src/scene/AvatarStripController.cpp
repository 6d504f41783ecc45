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
    // The listing renumbers first, so normally the files are 0 … n − 1. When the folder could not
    // be tidied (an entry that cannot be moved holds a number), every record file is still listed,
    // by its own number.
    m_listingStore = std::make_unique<RecordStore<ASaveData>>(store());
    m_listing = std::make_unique<RecordListing<ASaveData, AvatarStripPicture>>(*m_listingStore, avatarStripPicture);
    m_numbers = m_listing->numbers();
    m_fileCount = static_cast<int>(m_numbers.size());
    m_pictures.assign(m_numbers.size(), nullptr);
    // Reading and checking a thousand records would be most of the cost of opening the editor,
    // and only the slots in view need theirs now: the rest are checked over the next frames,
    // newest first, and a slot whose record fails then goes.
    std::vector<int> newestFirst(m_numbers.rbegin(), m_numbers.rend());
    m_listing->prefer(newestFirst);
    followScroll();
    // A small folder is checked whole at once, so it is set in order before the first frame.
    if (m_listing && m_fileCount <= static_cast<int>(kChecksPerFrame)) finishChecking();
}

void AvatarStripController::checkNow(int lo, int hi) {
    if (!m_listing) return;
    std::vector<int> waiting;
    for (int j = std::min(hi, m_fileCount - 1); j >= std::max(lo, 0); --j)
        if (!m_pictures[static_cast<std::size_t>(j)]) waiting.push_back(m_numbers[static_cast<std::size_t>(j)]);
    if (waiting.empty()) return;
    m_listing->prefer(waiting);
    auto* listing = m_listing.get();
    engine().jobs().forEach(waiting.size(), [listing](std::size_t) { listing->step(1); });
}

void AvatarStripController::checkSome(std::size_t files) {
    if (!m_listing) return;
    auto* listing = m_listing.get();
    // Each item checks one file, side by side on the job workers and this thread (where it may
    // not wait, this thread checks them all).
    engine().jobs().forEach(files, [listing](std::size_t) { listing->step(1); });
    // Slots that went, or the numbers taken at the end, are shown at once.
    if (absorbChecked()) followScroll();
}

bool AvatarStripController::absorbChecked() {
    if (!m_listing) return false;
    std::vector<ListedRecord<AvatarStripPicture>> kept;
    m_listing->take(kept);
    for (auto& listed : kept) {
        const auto at = std::lower_bound(m_numbers.begin(), m_numbers.end(), listed.number);
        if (at == m_numbers.end() || *at != listed.number) continue;
        listed.record.key = "avatar-strip/" + std::to_string(m_nextKey++);
        const int j = static_cast<int>(at - m_numbers.begin());
        // Away from the window only the size is kept; the text is read again if it comes near.
        if (j < m_keepLo || j > m_keepHi) listed.record.base64.reset();
        m_pictures[static_cast<std::size_t>(j)] = std::make_shared<const AvatarStripPicture>(std::move(listed.record));
    }
    // A record checked and not kept was set aside (or skipped): its slot goes.
    const int before = m_fileCount;
    for (int j = m_fileCount - 1; j >= 0; --j) {
        const auto i = static_cast<std::size_t>(j);
        if (m_pictures[i] || !m_listing->checked(m_numbers[i])) continue;
        m_pictures.erase(m_pictures.begin() + j);
        m_numbers.erase(m_numbers.begin() + j);
        --m_fileCount;
    }
    if (!m_listing->done()) return m_fileCount != before;
    // Every file is checked and the folder numbered again: the slots take the numbers now.
    const bool changed = m_listing->changed();
    for (int& number : m_numbers) number = m_listing->numberNow(number);
    m_listing.reset();
    m_listingStore.reset();
    // Another writer changed the folder meanwhile: it is read again.
    if (changed) syncNumbers();
    return true;
}

int AvatarStripController::finishChecking(int j) {
    if (!m_listing) return j;
    const auto picture = hasFile(j) ? m_pictures[static_cast<std::size_t>(j)] : nullptr;
    // Every step forEach began has ended when it returns, so one round checks everything.
    checkSome(m_numbers.size());
    if (!picture) return -1;
    const auto at = std::find(m_pictures.begin(), m_pictures.end(), picture);
    return at == m_pictures.end() ? -1 : static_cast<int>(at - m_pictures.begin());
}

void AvatarStripController::clearSlots() {
    finishChecking();
    showWindow(0, -1);
    m_pictures.clear();
    m_numbers.clear();
    m_fileCount = 0;
}

void AvatarStripController::syncNumbers() {
    std::vector<int> now = store().numbers();
    if (now.size() == m_pictures.size()) {
        m_numbers = std::move(now);
        return;
    }
    // Only when files could neither be moved nor renamed: list the folder again from scratch.
    log::warn("avatar strip: the avatar folder no longer matches the strip; it is read again");
    clearSlots();
    fill();
}

engine::Node& AvatarStripController::takeNode() {
    if (!m_spare.empty()) {
        engine::Node& s = *m_spare.back();
        m_spare.pop_back();
        s.setActive(true);
        return s;
    }
    engine::Node& s = engine().screens().instantiate(kSlotTemplate, *m_view.GO_ScrollContentA);
    if (s.childCount() <= kEdit || s.child(kFrame).childCount() == 0)
        throw engine::BindError(std::string("avatar strip: ") + kSlotTemplate + " lacks its frame or buttons");
    // A handler finds its slot by the pressed node's name, so one node serves every file it
    // shows in turn, and stays right after renumbering.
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
    return s;
}

void AvatarStripController::releaseNode(engine::Node& s) {
    // An empty picture lets go of the entry: the texture goes when no placed avatar shows it.
    if (auto* image = s.child(kFrame).child(0).get<engine::Image>()) image->setPicture("");
    // Hidden and named as no slot, so neither a press nor a script's search finds it.
    s.setActive(false);
    s.setName("Button_spare");
    s.setAsLastSibling();
    m_spare.push_back(&s);
}

void AvatarStripController::dress(engine::Node& s, int j) {
    const int n = m_fileCount;
    s.setName(widgets::rowName(static_cast<std::size_t>(j)));
    // Labelled like handlers with their argument, so scripts can tap "OnClickAvatarCopy(3)".
    s.get<engine::Button>()->setHandler("OnClickAvatarSlot", j);
    s.child(kDelete).get<engine::Button>()->setHandler("OnClickAvatarDelete", j);
    s.child(kCopy).get<engine::Button>()->setHandler("OnClickAvatarCopy", j);
    s.child(kEdit).get<engine::Button>()->setHandler("OnClickAvatarEdit", j);
    s.setPosition(Vec3{kMargin + static_cast<float>(kSlotStep) * (static_cast<float>(n - j) + 0.5f), 0, 0});
    const auto& picture = m_pictures[static_cast<std::size_t>(j)];
    // The thumbnail takes the avatar's size in the scene, shrunk to fit its card.
    engine::Node& thumb = s.child(kFrame).child(0);
    const Vec2 size = m_owner ? Vec2{m_owner->thumbnailWidth(picture->width), m_owner->thumbnailHeight(picture->height)}
                              : Vec2{static_cast<float>(picture->width), static_cast<float>(picture->height)};
    thumb.setSize(size);
    const float fit = size.x > 0 && size.y > 0 ? std::min({1.0f, kThumbRoomW / size.x, kThumbRoomH / size.y}) : 1.0f;
    thumb.setScale({fit, fit});
    // The same picture keeps its entry (nothing decoded again); another one is decoded on the
    // workers before the scrolling shows it.
    auto* image = thumb.get<engine::Image>();
    if (!image) return;
    auto entry = engine().pictures().entry(picture->key, pictureSource(picture));
    engine().pictures().prefetch(*entry);
    image->setPictureEntry(std::move(entry));
}

void AvatarStripController::showWindow(int lo, int hi) {
    lo = std::max(lo, 0);
    hi = std::min(hi, m_fileCount - 1);
    // The nodes leave first, so the ones coming in can reuse them at once.
    std::vector<engine::Node*> kept(static_cast<std::size_t>(std::max(0, hi - lo + 1)), nullptr);
    for (engine::Node* s : m_window) {
        const int j = indexOf(*s).value_or(-1);
        if (j >= lo && j <= hi && !kept[static_cast<std::size_t>(j - lo)]) kept[static_cast<std::size_t>(j - lo)] = s;
        else releaseNode(*s);
    }
    m_window.clear();
    m_lo = m_keepLo = lo;
    m_keepHi = hi;
    if (m_fileCount == 0) return;
    engine::Node& add = *m_view.Btn_AvatarAdd;
    add.setSiblingIndex(0);
    add.setPosition(Vec3{kMargin + static_cast<float>(kSlotStep) * 0.5f, 0, 0});
    for (int j = lo; j <= hi; ++j) {
        engine::Node* s = kept[static_cast<std::size_t>(j - lo)];
        m_window.push_back(s ? s : &takeNode());
    }
    for (int j = 0; j < m_fileCount; ++j) {
        if (j < lo || j > hi) dropText(j);
        else keepText(j);
    }
    // Newest first after the add button; every node is dressed again, since a copy or a delete
    // moves the files under the nodes that stay.
    for (int j = hi; j >= lo; --j) {
        engine::Node& s = *m_window[static_cast<std::size_t>(j - lo)];
        s.setSiblingIndex(static_cast<std::size_t>(1 + hi - j));
        dress(s, j);
    }
    engine::Node& content = *m_view.GO_ScrollContentA;
    const Vec2 size = content.size();
    const float step = static_cast<float>(kSlotStep);
    content.setSize(
        {std::max(m_view.SR_Avatar->node().size().x, 2 * kMargin + step * static_cast<float>(m_fileCount + 1)), size.y});
}

void AvatarStripController::keepText(int j) {
    auto& picture = m_pictures[static_cast<std::size_t>(j)];
    if (!picture || picture->base64) return;
    AvatarStripPicture again = *picture;
    if (auto record = store().readUsable(fileNumber(j)))
        if (auto kept = avatarStripPicture(std::move(*record))) again.base64 = kept->base64;
    picture = std::make_shared<const AvatarStripPicture>(std::move(again));
}

void AvatarStripController::dropText(int j) {
    auto& picture = m_pictures[static_cast<std::size_t>(j)];
    if (!picture || !picture->base64) return;
    AvatarStripPicture bare = *picture;
    bare.base64.reset();
    picture = std::make_shared<const AvatarStripPicture>(std::move(bare));
}

int AvatarStripController::windowSlots() const {
    const float view = m_view.SR_Avatar->node().size().x;
    return std::max(kBoundSlots, static_cast<int>(std::ceil(view / static_cast<float>(kSlotStep))) + 2);
}

void AvatarStripController::followScroll() {
    const int w = windowSlots();
    const int a = static_cast<int>(std::trunc(m_view.GO_ScrollContentA->position().x / static_cast<float>(kSlotStep)));
    m_scrollStep = a;
    // Slot j stands (n − j) steps from the start, so the view at step a shows the slots from
    // n + a down; the window reaches a step beyond on either side. The window's records are
    // checked before it shows; one that fails takes its slot away, so the window is found again.
    for (;;) {
        const int n = m_fileCount;
        int first = n + a;
        int last = n + a - w;
        if (n <= w) {
            first = n - 1;
            last = 0;
        } else if (last < 0) {
            first = w;
            last = 0;
        }
        m_keepLo = last;
        m_keepHi = first;
        checkNow(last, first);
        absorbChecked();
        if (n == m_fileCount) {
            showWindow(last, first);
            return;
        }
    }
}

void AvatarStripController::onScrolled() {
    const int a = static_cast<int>(std::trunc(m_view.GO_ScrollContentA->position().x / static_cast<float>(kSlotStep)));
    if (a == m_scrollStep) return;
    followScroll();
}

engine::Node* AvatarStripController::slot(int j) const {
    if (j < m_lo || j >= m_lo + static_cast<int>(m_window.size())) return nullptr;
    return m_window[static_cast<std::size_t>(j - m_lo)];
}

engine::Image* AvatarStripController::thumbnail(int j) const {
    engine::Node* s = slot(j);
    return s ? s->child(kFrame).child(0).get<engine::Image>() : nullptr;
}

std::vector<int> AvatarStripController::pictureWidths() const {
    std::vector<int> widths;
    for (const auto& picture : m_pictures) widths.push_back(picture ? picture->width : 0);
    return widths;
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
    if (!m_owner || !hasFile(j)) return;
    if (m_owner->placedAvatarCount() >= m_global->maxAvatarCount()) {
        m_owner->infoWindow().avatarLimit(m_global->maxAvatarCount());
        return;
    }
    if (!m_pictures[static_cast<std::size_t>(j)]) j = finishChecking(j);
    if (j < 0 || !fileStillThere(j)) return;
    keepText(j);
    const auto& picture = m_pictures[static_cast<std::size_t>(j)];
    m_owner->placeAvatar(engine().pictures().entry(picture->key, pictureSource(picture)), picture->width,
                         picture->height, j, picture->base64);
}

void AvatarStripController::onClickAvatarAdd() {
    if (!m_owner) return;
    finishChecking();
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
    if (!m_owner || !hasFile(j)) return;
    j = finishChecking(j);
    if (j < 0) return;
    if (!fileStillThere(j)) return;
    m_owner->sounds().playClick();
    m_global->handOver().avatar = fileNumber(j);
    m_owner->infoWindow().avatarEditQuestion();
}

void AvatarStripController::onClickAvatarDelete(int j) {
    if (!m_owner || !hasFile(j)) return;
    j = finishChecking(j);
    if (j < 0) return;
    if (!fileStillThere(j)) return;
    m_owner->sounds().playClick();
    m_global->handOver().avatar = fileNumber(j);
    m_owner->infoWindow().avatarDeleteQuestion();
}

void AvatarStripController::deleteAvatar() {
    finishChecking();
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
    if (!hasFile(j)) return;
    j = finishChecking(j);
    if (j < 0) return;
    const auto at = static_cast<std::ptrdiff_t>(j);
    m_pictures.erase(m_pictures.begin() + at);
    if (at < static_cast<std::ptrdiff_t>(m_numbers.size())) m_numbers.erase(m_numbers.begin() + at);
    renumberFolder();
    m_fileCount = static_cast<int>(m_pictures.size());
    syncNumbers();
    followScroll();
}

void AvatarStripController::onClickAvatarCopy(int j) {
    if (!m_owner || !hasFile(j)) return;
    j = finishChecking(j);
    if (j < 0) return;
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
    // The copy shows the same picture as its source (one shared entry and texture).
    auto picture = m_pictures[static_cast<std::size_t>(j)];
    m_pictures.insert(m_pictures.begin() + at, picture);
    renumberFolder();
    m_fileCount = static_cast<int>(m_pictures.size());
    syncNumbers();
    followScroll();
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

void AvatarStripController::update() {
    if (m_listing) checkSome(kChecksPerFrame);
    setAsideUnreadable();
}

void AvatarStripController::setAsideUnreadable() {
    // A record whose header looked right can still hold a picture that does not decode; the
    // workers say so, and that file is moved aside like any other unreadable record. Only the
    // window's slots have pictures, so only they can find one.
    for (int j = m_lo + static_cast<int>(m_window.size()) - 1; j >= m_lo; --j) {
        engine::Image* image = thumbnail(j);
        const engine::PictureEntry* entry = image ? image->pictureEntry() : nullptr;
        if (!entry || !entry->error().starts_with(kUnreadablePicture)) continue;
        // The folder is the listing's until it ends; slots set aside meanwhile may move this one.
        j = finishChecking(j);
        if (j < 0) return;
        if (!store().setAside(fileNumber(j), entry->error())) {
            // Kept in its place without a picture; the next window change tries again.
            image->setPicture("");
            continue;
        }
        dropSlot(j);
    }
}

} // namespace bb::scene
