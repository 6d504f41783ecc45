#include "storage/SSaveLoadController.h"

#include "base/Base64.h"
#include "base/Log.h"
#include "base/Png.h"
#include "composition/SceneCodec.h"
#include "composition/SceneComposer.h"
#include "composition/SceneModel.h"
#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "core/TitleField.h"
#include "core/records/RecordPictures.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/ScrollView.h"
#include "engine/TextInput.h"
#include "platform/Device.h"
#include "platform/Platform.h"
#include "storage/AllowInputScroll.h"
#include "composition/SaveLoadOwner.h"
#include "storage/Thumbnail.h"
#include "widgets/RowName.h"

#include <algorithm>
#include <cmath>

namespace bb {

using core::dressTitleField;

using engine::Node;

namespace {

constexpr float kScrollResetSeconds = 0.2f;
// Children of a row, by position.
constexpr std::size_t kThumbnailChild = 0, kTitleChild = 2, kLoadChild = 3, kOverwriteChild = 4, kCopyChild = 5,
                      kDeleteChild = 6;

engine::TextInput* titleOf(Node& row) {
    return row.childCount() > kTitleChild ? row.child(kTitleChild).get<engine::TextInput>() : nullptr;
}

Node* thumbnailNodeOf(Node& row) {
    if (row.childCount() <= kThumbnailChild) return nullptr;
    Node& frame = row.child(kThumbnailChild);
    return frame.childCount() > 0 ? &frame.child(0) : nullptr;
}

} // namespace

// ---- Set-up ----

void SSaveLoadController::bind() {
    bindWindow();
    GO_SaveLoad = &node();
    SR_SaveLoad = find("SR_SaveLoad").get<engine::ScrollView>();
    if (!SR_SaveLoad) throw engine::BindError("save/load window: SR_SaveLoad has no scroll view");
    GO_Content = SR_SaveLoad->content();
    if (!GO_Content) throw engine::BindError("save/load window: SR_SaveLoad has no content");
    SR_SaveLoad->onScrolled = [this](Vec2) { ScrollViewChanged(); };
    // The editor the window sits in, and its message window, known by what they offer.
    for (Node* n = node().parent(); n && !SC_Controller; n = n->parent())
        for (std::size_t i = 0; i < n->componentCount() && !SC_Controller; ++i)
            SC_Controller = dynamic_cast<SaveLoadOwner*>(&n->component(i));
    // The message window is the window's sibling on the editor's screen.
    if (Node* info = findOnScreen("GO_WindowInfo"))
        for (std::size_t i = 0; i < info->componentCount() && !SIC_Controller; ++i)
            SIC_Controller = dynamic_cast<SceneMessages*>(&info->component(i));
    if (!SC_Controller || !SIC_Controller)
        throw engine::BindError("save/load window: it must sit in the scene editor, beside its message window");
    m_graveyard = &node().createChild("GO_RemovedRows");
    m_graveyard->setActive(false);

    handle("OnClickSceneAdd", [this] { OnClickSceneAdd(); });
    // Each row's buttons are connected to their row when it is made; these names only have to be
    // known when the row template binds.
    for (const char* name : {"OnClickSceneLoad", "OnClickSceneOverwrite", "OnClickSceneCopy", "OnClickSceneDelete"})
        handle(name, [] {});
    handle("OnClickScrollReset", [this] { OnClickScrollReset(); });
    handle("OnClickSaveLoadExit", [this] { OnClickSaveLoadExit(); });
}

void SSaveLoadController::start() {
    takeGlobal();
    iSaveDataMax = global()->sceneSaveMax();
    SSD_Data.Init(global()->maxAvatarCount(), global()->maxItemCount());
    m_store = RecordStore<SSaveData>(engine().platform().device().dataDir());
    LoadSceneList();
}

bool SSaveLoadController::backKeyApplies() const { return openFlag() && !global()->windowOpen(core::Window::Info); }

// ---- The list ----

void SSaveLoadController::LoadSceneList() {
    for (Node* row : L_SceneButton) removeRowNode(*row);
    L_SceneButton.clear();
    L_SceneSprite.clear();
    m_boundLow = 0;
    m_boundHigh = -1;
    iSceneCount = 0;
    if (m_store.exists()) iSceneCount = m_store.renumber();
    for (int k = 0; k < iSceneCount; ++k) {
        L_SceneButton.push_back(&makeRow(k, std::nullopt));
        L_SceneSprite.emplace_back();
    }
    placeRows();
    bindRows(0);
    if (iSceneCount == 0) return;

    // Newest first: those are the rows in view.
    std::vector<int> order;
    for (int k = iSceneCount - 1; k >= 0; --k) order.push_back(k);
    m_loader = std::make_unique<SceneListLoader>(engine().jobs(), engine().platform().device().dataDir(),
                                                 engine().platform().headless());
    m_broken.clear();
    m_listEnded = false;
    m_loader->start(std::move(order));
    startRoutine(ListScenes());
}

engine::Routine SSaveLoadController::ListScenes() {
    // The editor's first frame hands over nothing: it shows at once, the workers already busy.
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    std::vector<ListedScene> listed;
    while (m_loader && m_loader->busy()) {
        listed.clear();
        m_loader->pump(listed);
        takeListed(listed);
        if (!m_loader->busy()) break;
        co_await engine::nextFrame();
    }
    endListing();
}

void SSaveLoadController::FinishListing() {
    if (m_loader && m_loader->busy()) {
        std::vector<ListedScene> listed;
        m_loader->finish(listed);
        takeListed(listed);
    }
    endListing();
}

int SSaveLoadController::ListedSceneCount() {
    FinishListing();
    return iSceneCount;
}

void SSaveLoadController::takeListed(std::vector<ListedScene>& listed) {
    for (ListedScene& s : listed) {
        if (s.number < 0 || s.number >= iSceneCount) continue;
        if (!s.error.empty()) {
            m_broken.emplace_back(s.number, std::move(s.error));
            continue;
        }
        auto k = static_cast<std::size_t>(s.number);
        if (auto* title = titleOf(*L_SceneButton[k])) title->setText(s.title.value_or(std::string()));
        L_SceneSprite[k] = {std::move(s.thumbnail), s.width, s.height, m_nextSerial++};
        if (s.number >= m_boundLow && s.number <= m_boundHigh) bindThumbnail(s.number);
    }
}

void SSaveLoadController::endListing() {
    if (m_listEnded) return;
    m_listEnded = true;
    if (m_broken.empty()) return;
    std::sort(m_broken.begin(), m_broken.end(), std::greater<>());
    for (const auto& [k, why] : m_broken) {
        // Set aside, never deleted: the child's work may still be recoverable from it.
        m_store.setAside(k, why);
        removeRowNode(*L_SceneButton[static_cast<std::size_t>(k)]);
        L_SceneButton.erase(L_SceneButton.begin() + k);
        L_SceneSprite.erase(L_SceneSprite.begin() + k);
    }
    m_broken.clear();
    m_store.renumber();
    iSceneCount = static_cast<int>(L_SceneButton.size());
    placeRows();
    rebind();
}

Node& SSaveLoadController::makeRow(int number, const OptString& title) {
    Node& row = engine().screens().instantiate("Prefab/Scroll_Scene", *GO_Content);
    row.setName(std::string(kRowPrefix) + std::to_string(number));
    row.setAnchor({0.5f, 1});
    connectRow(row);
    if (auto* field = titleOf(row)) field->setText(title.value_or(std::string()));
    if (Node* thumb = thumbnailNodeOf(row)) thumb->setActive(false);
    return row;
}

void SSaveLoadController::connectRow(Node& row) {
    auto connect = [this, &row](std::size_t child, void (SSaveLoadController::*handler)()) {
        if (row.childCount() <= child) return;
        Node* button = &row.child(child);
        if (auto* b = button->get<engine::Button>())
            b->onClick = [this, button, handler] {
                m_selected = button;
                m_selectedAlive = button->aliveToken();
                (this->*handler)();
            };
    };
    connect(kLoadChild, &SSaveLoadController::OnClickSceneLoad);
    connect(kOverwriteChild, &SSaveLoadController::OnClickSceneOverwrite);
    connect(kCopyChild, &SSaveLoadController::OnClickSceneCopy);
    connect(kDeleteChild, &SSaveLoadController::OnClickSceneDelete);
    if (auto* field = titleOf(row)) {
        Node* fieldNode = &field->node();
        fieldNode->add<AllowInputScroll>();
        dressTitleField(*field, "scene.titleHint", sounds());
        field->onEndEdit = [this, fieldNode](const std::string& text) {
            m_selected = fieldNode;
            m_selectedAlive = fieldNode->aliveToken();
            CallbackEnterTitle(text);
        };
    }
}

void SSaveLoadController::placeRows() {
    const auto count = L_SceneButton.size();
    const float row = static_cast<float>(iScrollItemInter);
    for (std::size_t k = 0; k < count; ++k) L_SceneButton[k]->setName(std::string(kRowPrefix) + std::to_string(k));
    // Position p holds row count − p; the head element stays at position 0.
    for (std::size_t p = 1; p <= count; ++p) {
        Node& r = *L_SceneButton[count - p];
        r.setSiblingIndex(p);
        r.setPosition(Vec2{0, -(static_cast<float>(p) * row + row / 2)});
    }
    Vec2 size = GO_Content->size();
    size.y = static_cast<float>(count + 1) * row;
    GO_Content->setSize(size);
}

int SSaveLoadController::selectedNumber() {
    if (!m_selected || !m_selectedAlive) return -1;
    Node* row = m_selected->parent();
    if (!row || row->parent() != GO_Content) return -1;
    const int n = rowNumberOf(row->name());
    return n >= 0 && n < iSceneCount ? n : -1;
}

void SSaveLoadController::removeRowNode(Node& row) {
    // Out of the content at once, so child positions are right for the next step; the engine
    // frees it at the frame's next safe point.
    row.destroy();
    row.setParent(*m_graveyard);
}

// ---- Thumbnails in view ----

void SSaveLoadController::bindThumbnail(int k) {
    if (k < 0 || k >= iSceneCount) return;
    const Thumbnail& t = L_SceneSprite[static_cast<std::size_t>(k)];
    Node* thumb = thumbnailNodeOf(*L_SceneButton[static_cast<std::size_t>(k)]);
    if (!thumb || !t.known()) return;
    auto& image = thumb->getOrAdd<engine::Image>();
    std::shared_ptr<const std::vector<std::uint8_t>> png = t.png;
    auto entry = engine().pictures().entry("scene-thumbnail/" + std::to_string(t.serial), [png]() -> Result<Picture> {
        return png::decode(*png, pictures::kThumbnailSide, pictures::kThumbnailSide);
    });
    image.setPictureEntry(std::move(entry));
    // Asked for now, in the shape the row shows it, so the frame that binds the row is the
    // frame that shows its picture.
    image.prefetch();
    thumb->setSize({static_cast<float>(t.width), static_cast<float>(t.height)});
    thumb->setActive(true);
}

void SSaveLoadController::unbindThumbnail(int k) {
    if (k < 0 || k >= iSceneCount) return;
    Node* thumb = thumbnailNodeOf(*L_SceneButton[static_cast<std::size_t>(k)]);
    if (!thumb) return;
    thumb->setActive(false);
    // The texture goes with the last image that holds it.
    if (auto* image = thumb->get<engine::Image>()) image->setTexture(nullptr);
}

void SSaveLoadController::bindRows(int a) {
    for (int k = 0; k < iSceneCount; ++k) unbindThumbnail(k);
    int low = iSceneCount - iScrollMax - a;
    int high;
    if (low < 0) {
        high = iScrollMax;
        low = 0;
    } else {
        high = iSceneCount - a;
    }
    high = std::min(high, iSceneCount - 1);
    m_boundLow = low;
    m_boundHigh = high;
    if (m_loader && m_loader->busy()) {
        // The rows coming into view are checked next.
        std::vector<int> inView;
        for (int k = high; k >= low; --k) inView.push_back(k);
        m_loader->prefer(inView);
    }
    for (int k = high; k >= low; --k) bindThumbnail(k);
}

void SSaveLoadController::rebind() {
    const int a = static_cast<int>(std::trunc(GO_Content->position().y / static_cast<float>(iScrollItemInter)));
    bindRows(a);
    iScrollIndex = a;
    iScrollCurrent = a;
}

void SSaveLoadController::ScrollViewChanged() {
    if (iSceneCount < iScrollMax) return;
    const int a = static_cast<int>(std::trunc(GO_Content->position().y / static_cast<float>(iScrollItemInter)));
    iScrollCurrent = a;
    if (a == iScrollIndex) return;
    bindRows(a);
    iScrollIndex = a;
}

// ---- Saving ----

SSaveLoadController::Thumbnail SSaveLoadController::thumbnailOf(std::string_view base64Png) {
    Thumbnail t;
    auto png = base64::decode(base64Png);
    if (!png) return t;
    auto size = png::readSize(*png);
    if (!size) return t;
    t.width = size->width;
    t.height = size->height;
    t.png = std::make_shared<const std::vector<std::uint8_t>>(std::move(*png));
    t.serial = m_nextSerial++;
    return t;
}

void SSaveLoadController::CaptureImage() {
    m_captured = {};
    SSD_Data.SSceneImage.reset();
    if (!SC_Controller) return;
    const Picture screen = engine().renderNode(SC_Controller->SceneCanvas(), Color{0, 0, 0, 1});
    if (screen.empty()) {
        log::warn("save/load: the scene could not be drawn for its thumbnail");
        return;
    }
    const Picture picture = thumbnail::ResampleAndCrop(screen, iCapturedWidth, iCapturedHeight);
    auto png = thumbnail::encodePng(picture);
    if (!png) {
        log::warn("save/load: " + png.error().message);
        return;
    }
    SSD_Data.SSceneImage = base64::encode(*png);
    m_captured = {std::make_shared<const std::vector<std::uint8_t>>(std::move(*png)), picture.width, picture.height,
                  m_nextSerial++};
}

void SSaveLoadController::OnClickSceneAdd() {
    FinishListing();
    if (iSceneCount >= iSaveDataMax) {
        SIC_Controller->SceneAddFull();
        return;
    }
    sounds()->playClick();
    SaveData(iSceneCount, 0);
}

void SSaveLoadController::SaveData(int n, int flag) {
    FinishListing();
    if (!SC_Controller) return;
    const bool overwrite = flag == 1;
    if (overwrite ? (n < 0 || n >= iSceneCount) : n != iSceneCount) {
        log::warn("save/load: there is no scene " + std::to_string(n) + " to " + (overwrite ? "overwrite" : "add"));
        return;
    }
    // An overwrite keeps the title the child gave the scene.
    OptString title;
    if (overwrite) {
        if (auto old = readScene(n)) title = std::move(old->sSceneTitle);
    }
    CaptureImage();
    OptString image = std::move(SSD_Data.SSceneImage);
    Thumbnail captured = std::move(m_captured);
    SSD_Data = composition::toRecord(SC_Controller->SceneToSave().document());
    SSD_Data.SSceneImage = std::move(image);
    SSD_Data.sSceneTitle = std::move(title);

    Status written = m_store.write(n, SSD_Data);
    if (!written) {
        // Nothing changed on disk (the write replaces its file whole or not at all), so the list
        // stays as it is. The folder has room, so this is not the limit's message.
        log::warn("save/load: scene " + std::to_string(n) + " could not be written: " + written.error().message);
        SIC_Controller->SceneSaveFailed();
        return;
    }
    if (overwrite) {
        L_SceneSprite[static_cast<std::size_t>(n)] = std::move(captured);
    } else {
        L_SceneButton.push_back(&makeRow(n, std::nullopt));
        L_SceneSprite.push_back(std::move(captured));
        ++iSceneCount;
        placeRows();
    }
    rebind();
}

// ---- Row actions ----

int SSaveLoadController::selectedSceneStillThere() {
    FinishListing();
    const int n = selectedNumber();
    if (n < 0) return -1;
    if (!m_store.has(n)) {
        SIC_Controller->SceneListError();
        SceneListDelete(n);
        return -1;
    }
    return n;
}

Result<SSaveData> SSaveLoadController::readScene(int n) {
    return m_store.read(n);
}

void SSaveLoadController::OnClickSceneLoad() {
    const int n = selectedSceneStillThere();
    if (n < 0) return;
    sounds()->playClick();
    auto record = readScene(n);
    if (!record) {
        // Changed behind the app's back since it was listed: the scene being edited stays.
        log::warn("save/load: scene " + std::to_string(n) + " cannot be loaded: " + record.error().message);
        SIC_Controller->SceneListError();
        return;
    }
    SSD_Data = std::move(*record);
    SceneComposer(engine(), SC_Controller->SceneToSave()).Compose(SSD_Data);
    SC_Controller->SelectedItem();
    OnClickSaveLoadExit();
}

int SSaveLoadController::LoadDataMultiItem(int iCategory, const std::string& sCode) const {
    if (!SC_Controller) return 0;
    return SceneComposer(const_cast<SSaveLoadController*>(this)->engine(), SC_Controller->SceneToSave())
        .LoadDataMultiItem(iCategory, sCode);
}

void SSaveLoadController::OnClickSceneOverwrite() {
    FinishListing();
    const int n = selectedNumber();
    if (n < 0) return;
    sounds()->playClick();
    SIC_Controller->SaveOverwrite(n);
}

void SSaveLoadController::OnClickSceneDelete() {
    const int n = selectedSceneStillThere();
    if (n < 0) return;
    sounds()->playClick();
    SIC_Controller->SceneDelete(n);
}

void SSaveLoadController::SceneDelete(int n) {
    FinishListing();
    if (n < 0 || n >= iSceneCount) return;
    if (auto removed = m_store.remove(n); !removed) {
        log::warn("save/load: scene " + std::to_string(n) + " could not be deleted: " + removed.error().message);
        // A file that is still there keeps its row, so the list goes on matching the folder; one
        // that went behind the app's back goes from the list all the same.
        if (m_store.has(n)) {
            SIC_Controller->SceneDeleteFailed();
            return;
        }
    }
    SceneListDelete(n);
}

void SSaveLoadController::SceneListDelete(int n) {
    if (n < 0 || n >= iSceneCount) return;
    --iScrollIndex;
    removeRowNode(*L_SceneButton[static_cast<std::size_t>(n)]);
    L_SceneButton.erase(L_SceneButton.begin() + n);
    L_SceneSprite.erase(L_SceneSprite.begin() + n);
    m_store.renumber();
    iSceneCount = static_cast<int>(L_SceneButton.size());
    placeRows();
    rebind();
}

void SSaveLoadController::OnClickSceneCopy() {
    const int n = selectedSceneStillThere();
    if (n < 0) return;
    if (iSceneCount >= iSaveDataMax) {
        SIC_Controller->SceneCopy(false);
        return;
    }
    sounds()->playClick();
    // The files first: when the copy cannot be made, the list stays as the folder is.
    if (auto copied = m_store.copy(n); !copied) {
        log::warn("save/load: scene " + std::to_string(n) + " could not be copied: " + copied.error().message);
        // The files that moved up to make room close the gap again.
        m_store.renumber();
        SIC_Controller->SceneCopyFailed();
        return;
    }
    Node& source = *L_SceneButton[static_cast<std::size_t>(n)];
    OptString title;
    if (auto* field = titleOf(source)) title = field->text();
    Node& copy = makeRow(n, title);
    L_SceneButton.insert(L_SceneButton.begin() + n, &copy);
    L_SceneSprite.insert(L_SceneSprite.begin() + n, L_SceneSprite[static_cast<std::size_t>(n)]);
    ++iSceneCount;
    placeRows();
    rebind();
    if (iSceneCount > 2) startRoutine(LerpToScrollPosition());
    SIC_Controller->SceneCopy(true);
}

void SSaveLoadController::CallbackEnterTitle(const std::string& sText) {
    const int n = selectedSceneStillThere();
    if (n < 0) return;
    auto record = readScene(n);
    if (!record) {
        log::warn("save/load: scene " + std::to_string(n) + " cannot take its title: " + record.error().message);
        SIC_Controller->SceneListError();
        return;
    }
    if (record->sSceneTitle == sText) return;
    OptString stored = std::move(record->sSceneTitle);
    record->sSceneTitle = sText;
    Status written = m_store.write(n, *record);
    if (!written) {
        log::warn("save/load: the title of scene " + std::to_string(n) + " could not be written: " + written.error().message);
        // The row shows what the file holds, which is what the next start shows too.
        if (auto* field = titleOf(*L_SceneButton[static_cast<std::size_t>(n)])) field->setText(stored.value_or(std::string()));
        SIC_Controller->SceneTitleFailed();
    }
}

// ---- Scrolling and closing ----

void SSaveLoadController::OnClickScrollReset() {
    sounds()->playClick();
    startRoutine(ScrollReset());
}

engine::Routine SSaveLoadController::ScrollReset() {
    SR_SaveLoad->stopMovement();
    const Vec2 start = SR_SaveLoad->normalizedPosition();
    const Vec2 target{0, 1};
    float t = 0;
    while (t < kScrollResetSeconds) {
        SR_SaveLoad->setNormalizedPosition(start + (target - start) * std::clamp(t / kScrollResetSeconds, 0.0f, 1.0f));
        co_await engine::nextFrame();
        t += engine().time().delta;
    }
    SR_SaveLoad->setNormalizedPosition(target);
}

engine::Routine SSaveLoadController::LerpToScrollPosition() {
    SR_SaveLoad->stopMovement();
    const Vec3 start = GO_Content->position();
    const Vec3 target{start.x, start.y + static_cast<float>(iScrollItemInter), 0};
    float t = 0;
    while (t < 1) {
        const float w = 1 - (1 - t) * (1 - t);
        GO_Content->setPosition(Vec3{start.x + (target.x - start.x) * w, start.y + (target.y - start.y) * w,
                                     start.z + (target.z - start.z) * w});
        ScrollViewChanged();
        co_await engine::nextFrame();
        t += 5 * engine().time().realDelta;
    }
    GO_Content->setPosition(target);
    ScrollViewChanged();
}

void SSaveLoadController::OnClickSaveLoadExit() {
    if (closing()) return;
    sounds()->playClick();
    closeWindow([this] {
        if (SC_Controller) SC_Controller->ExitSaveLoad();
    });
}

} // namespace bb
