#include "storage/SSaveLoadController.h"

#include "base/Base64.h"
#include "base/Check.h"
#include "base/Log.h"
#include "base/Png.h"
#include "composition/SaveLoadOwner.h"
#include "composition/SceneCodec.h"
#include "composition/SceneComposer.h"
#include "composition/SceneMessages.h"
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
#include "storage/SceneRecordFields.h"
#include "storage/Thumbnail.h"
#include "widgets/RowName.h"

#include <algorithm>
#include <cmath>

namespace bb::storage {

using engine::Node;
using composition::SaveLoadOwner;
using composition::SceneComposer;

namespace {

constexpr float kScrollResetSeconds = 0.2f;
/// A row's height in list units: the distance the thumbnails' binding counts in.
constexpr int kRowHeight = 350;
/// The rows the list shows at its top; one more is bound once it has scrolled.
constexpr int kRowsInView = 6;

} // namespace

// ---- Set-up ----

void SSaveLoadController::bind() {
    bindWindow();
    m_view = views::SSaveLoadView::bind(*this, *this);
    m_view.SR_SaveLoad->onScrolled = [this](Vec2) { scrollViewChanged(); };
    // The editor the window sits in, known by what it offers.
    for (Node* n = node().parent(); n && !m_owner; n = n->parent()) m_owner = n->get<SaveLoadOwner>();
    if (!m_owner) throw engine::BindError("save/load window: it must sit in the scene editor");
    m_messages = m_view.GO_WindowInfo;
    m_graveyard = &node().createChild("GO_RemovedRows");
    m_graveyard->setActive(false);
}

void SSaveLoadController::start() {
    takeGlobal();
    m_sceneMax = global()->sceneSaveMax();
    m_store = RecordStore<SSaveData>(engine().platform().device().dataDir());
    loadSceneList();
}

bool SSaveLoadController::backKeyApplies() const { return openFlag() && !global()->windowOpen(core::Window::Info); }

// ---- The list ----

void SSaveLoadController::loadSceneList() {
    for (Row& row : m_rows) removeRowNode(*row.node);
    m_rows.clear();
    m_boundLow = 0;
    m_boundHigh = -1;
    m_loader.reset();
    // The listing renumbers the folder, so the files are 0 … n − 1 (a missing folder stays so).
    std::size_t count = 0;
    if (m_store.exists()) {
        m_loader = std::make_unique<SceneListLoader>(engine().jobs(), engine().platform().device().dataDir(),
                                                     engine().platform().headless());
        count = m_loader->start().size();
    }
    for (std::size_t k = 0; k < count; ++k) m_rows.push_back(makeRow(static_cast<int>(k), std::nullopt));
    placeRows();
    bindRows(0);
    if (count == 0) {
        m_loader.reset();
        return;
    }
    startRoutine(listScenes());
}

engine::Routine SSaveLoadController::listScenes() {
    // The editor's first frame hands over nothing: it shows at once, the workers already busy.
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    std::vector<SceneListLoader::Listed> listed;
    while (m_loader && m_loader->busy()) {
        listed.clear();
        m_loader->pump(listed);
        takeListed(listed);
        if (!m_loader->busy()) break;
        co_await engine::nextFrame();
    }
    endListing();
}

void SSaveLoadController::finishListing() {
    if (m_loader && m_loader->busy()) {
        std::vector<SceneListLoader::Listed> listed;
        m_loader->finish(listed);
        takeListed(listed);
    }
    endListing();
}

int SSaveLoadController::listedSceneCount() {
    finishListing();
    return sceneCount();
}

void SSaveLoadController::takeListed(std::vector<SceneListLoader::Listed>& listed) {
    for (SceneListLoader::Listed& s : listed) {
        if (s.number < 0 || s.number >= sceneCount()) continue;
        Row& row = m_rows[static_cast<std::size_t>(s.number)];
        row.view.IF_Title->setText(s.record.title.value_or(std::string()));
        row.thumbnail = thumbnailOf(std::move(s.record.thumbnail), s.record.width, s.record.height);
        if (s.number >= m_boundLow && s.number <= m_boundHigh) bindThumbnail(s.number);
    }
}

void SSaveLoadController::endListing() {
    if (!m_loader || m_loader->busy()) return;
    // The listing set aside the files it could not use and renumbered the rest in order: their
    // rows go, and the rows after them move down as the files did.
    bool removed = false;
    for (int k = sceneCount() - 1; k >= 0; --k) {
        if (m_loader->numberNow(k) >= 0) continue;
        removeRowNode(*m_rows[static_cast<std::size_t>(k)].node);
        m_rows.erase(m_rows.begin() + k);
        removed = true;
    }
    m_loader.reset();
    if (!removed) return;
    placeRows();
    rebind();
}

SSaveLoadController::Row SSaveLoadController::makeRow(int number, const OptString& title) {
    Row row;
    row.node = &engine().screens().instantiate(views::ScrollSceneRow::kTemplate, *m_view.Content);
    row.node->setName(widgets::rowName(static_cast<std::size_t>(number)));
    row.node->setAnchor({0.5f, 1});
    row.view = views::ScrollSceneRow::bind(*this, *row.node);
    connectRow(row);
    row.view.IF_Title->setText(title.value_or(std::string()));
    row.view.Img_Thumbnail->node().setActive(false);
    return row;
}

void SSaveLoadController::connectRow(Row& row) {
    // Every row's buttons carry the same labels; each is told which row it belongs to, so the
    // action knows its scene by the row's place in the list when it runs.
    Node* rowNode = row.node;
    auto select = [this, rowNode] {
        m_selected = rowNode;
        m_selectedAlive = rowNode->aliveToken();
    };
    auto connect = [this, select](Node& buttonNode, void (SSaveLoadController::*handler)()) {
        auto* button = buttonNode.get<engine::Button>();
        if (!BB_REQUIRE(button, "save/load window: " + buttonNode.name() + " of a row has no button")) return;
        button->onClick = [this, select, handler] {
            select();
            (this->*handler)();
        };
    };
    connect(*row.view.Btn_Load, &SSaveLoadController::onClickSceneLoad);
    connect(*row.view.Btn_Overwrite, &SSaveLoadController::onClickSceneOverwrite);
    connect(*row.view.Btn_Copy, &SSaveLoadController::onClickSceneCopy);
    connect(*row.view.Btn_Delete, &SSaveLoadController::onClickSceneDelete);
    engine::TextInput& field = *row.view.IF_Title;
    field.node().add<AllowInputScroll>(*m_view.SR_SaveLoad);
    core::dressTitleField(field, "scene.titleHint", sounds());
    field.onEndEdit = [this, select](const std::string& text) {
        select();
        enterTitle(text);
    };
}

void SSaveLoadController::placeRows() {
    const auto count = m_rows.size();
    const float height = static_cast<float>(kRowHeight);
    for (std::size_t k = 0; k < count; ++k) m_rows[k].node->setName(widgets::rowName(k));
    // Position p holds row count − p; the head element stays at position 0.
    for (std::size_t p = 1; p <= count; ++p) {
        Node& r = *m_rows[count - p].node;
        r.setSiblingIndex(p);
        r.setPosition(Vec2{0, -(static_cast<float>(p) * height + height / 2)});
    }
    Vec2 size = m_view.Content->size();
    size.y = static_cast<float>(count + 1) * height;
    m_view.Content->setSize(size);
}

void SSaveLoadController::removeRow(int scene) {
    if (!BB_REQUIRE(scene >= 0 && scene < sceneCount(), "save/load window: there is no row " + std::to_string(scene)))
        return;
    removeRowNode(*m_rows[static_cast<std::size_t>(scene)].node);
    m_rows.erase(m_rows.begin() + scene);
    m_store.renumber();
    placeRows();
    rebind();
}

void SSaveLoadController::removeRowNode(Node& row) {
    // Out of the content at once, so child positions are right for the next step; the engine
    // frees it at the frame's next safe point.
    row.destroy();
    row.setParent(*m_graveyard);
}

int SSaveLoadController::selectedNumber() const {
    if (!m_selected || !m_selectedAlive) return -1;
    for (std::size_t k = 0; k < m_rows.size(); ++k)
        if (m_rows[k].node == m_selected) return static_cast<int>(k);
    return -1;
}

// ---- Thumbnails in view ----

SSaveLoadController::Thumbnail SSaveLoadController::thumbnailOf(std::shared_ptr<const std::vector<std::uint8_t>> png,
                                                                int width, int height) {
    return {std::move(png), width, height, m_nextSerial++};
}

std::shared_ptr<const std::vector<std::uint8_t>> SSaveLoadController::thumbnailPng(int scene) const {
    if (scene < 0 || scene >= sceneCount()) return nullptr;
    return m_rows[static_cast<std::size_t>(scene)].thumbnail.png;
}

engine::Image& SSaveLoadController::thumbnailImage(int scene) const {
    return *m_rows.at(static_cast<std::size_t>(scene)).view.Img_Thumbnail;
}

void SSaveLoadController::bindThumbnail(int scene) {
    const Row& row = m_rows[static_cast<std::size_t>(scene)];
    const Thumbnail& t = row.thumbnail;
    if (!t.known()) return;
    engine::Image& image = *row.view.Img_Thumbnail;
    std::shared_ptr<const std::vector<std::uint8_t>> png = t.png;
    auto entry = engine().pictures().entry("scene-thumbnail/" + std::to_string(t.serial), [png]() -> Result<Picture> {
        return png::decode(*png, kThumbnailSide, kThumbnailSide);
    });
    image.setPictureEntry(std::move(entry));
    // Asked for now, in the shape the row shows it, so the frame that binds the row is the
    // frame that shows its picture.
    image.prefetch();
    image.node().setSize({static_cast<float>(t.width), static_cast<float>(t.height)});
    image.node().setActive(true);
}

void SSaveLoadController::unbindThumbnail(int scene) {
    engine::Image& image = *m_rows[static_cast<std::size_t>(scene)].view.Img_Thumbnail;
    image.node().setActive(false);
    // The texture goes with the last image that holds it.
    image.setTexture(nullptr);
}

void SSaveLoadController::bindRows(int scrolled) {
    const int count = sceneCount();
    for (int k = 0; k < count; ++k) unbindThumbnail(k);
    int low = count - kRowsInView - scrolled;
    int high;
    if (low < 0) {
        high = kRowsInView;
        low = 0;
    } else {
        high = count - scrolled;
    }
    high = std::min(high, count - 1);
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

int SSaveLoadController::rowsScrolledNow() const {
    return static_cast<int>(std::trunc(m_view.Content->position().y / static_cast<float>(kRowHeight)));
}

void SSaveLoadController::rebind() {
    m_scrolledRows = rowsScrolledNow();
    bindRows(m_scrolledRows);
}

void SSaveLoadController::scrollViewChanged() {
    if (sceneCount() < kRowsInView) return;
    const int scrolled = rowsScrolledNow();
    if (scrolled == m_scrolledRows) return;
    bindRows(scrolled);
    m_scrolledRows = scrolled;
}

// ---- Saving ----

SSaveLoadController::Capture SSaveLoadController::captureThumbnail() {
    const Picture screen = engine().renderNode(m_owner->sceneCanvas(), Color{0, 0, 0, 1});
    if (screen.empty()) {
        log::warn("save/load: the scene could not be drawn for its thumbnail");
        return {};
    }
    const Picture picture = resampleAndCrop(screen, kThumbnailSide, kThumbnailSide);
    auto png = encodeThumbnailPng(picture);
    if (!png) {
        log::warn("save/load: " + png.error().message);
        return {};
    }
    Capture capture;
    capture.base64Png = base64::encode(*png);
    capture.thumbnail =
        thumbnailOf(std::make_shared<const std::vector<std::uint8_t>>(std::move(*png)), picture.width, picture.height);
    return capture;
}

void SSaveLoadController::onClickSceneAdd() {
    finishListing();
    if (sceneCount() >= m_sceneMax) {
        m_messages->sceneAddFull();
        return;
    }
    sounds()->playClick();
    saveScene(sceneCount(), SaveMode::New);
}

void SSaveLoadController::overwriteScene(int scene) { saveScene(scene, SaveMode::Overwrite); }

void SSaveLoadController::saveScene(int n, SaveMode mode) {
    finishListing();
    const bool overwrite = mode == SaveMode::Overwrite;
    if (!BB_REQUIRE(overwrite ? n >= 0 && n < sceneCount() : n == sceneCount(),
                    "save/load: there is no scene " + std::to_string(n) + " to " + (overwrite ? "overwrite" : "add")))
        return;
    // An overwrite keeps the title the child gave the scene.
    OptString title;
    if (overwrite) {
        if (auto old = m_store.read(n)) title = std::move(titleOf(*old));
    }
    Capture capture = captureThumbnail();
    SSaveData record = composition::toRecord(m_owner->sceneToSave().document());
    thumbnailTextOf(record) = std::move(capture.base64Png);
    titleOf(record) = std::move(title);

    Status written = m_store.write(n, record);
    if (!written) {
        // Nothing changed on disk (the write replaces its file whole or not at all), so the list
        // stays as it is. The folder has room, so this is not the limit's message.
        log::warn("save/load: scene " + std::to_string(n) + " could not be written: " + written.error().message);
        m_messages->sceneSaveFailed();
        return;
    }
    if (overwrite) {
        m_rows[static_cast<std::size_t>(n)].thumbnail = std::move(capture.thumbnail);
    } else {
        Row row = makeRow(n, std::nullopt);
        row.thumbnail = std::move(capture.thumbnail);
        m_rows.push_back(std::move(row));
        placeRows();
    }
    rebind();
}

// ---- Row actions ----

int SSaveLoadController::selectedSceneStillThere() {
    finishListing();
    const int n = selectedNumber();
    if (n < 0) return -1;
    if (!m_store.has(n)) {
        m_messages->sceneListError();
        removeRow(n);
        return -1;
    }
    return n;
}

void SSaveLoadController::onClickSceneLoad() {
    const int n = selectedSceneStillThere();
    if (n < 0) return;
    sounds()->playClick();
    auto record = m_store.read(n);
    if (!record) {
        // Changed behind the app's back since it was listed: the scene being edited stays.
        log::warn("save/load: scene " + std::to_string(n) + " cannot be loaded: " + record.error().message);
        m_messages->sceneListError();
        return;
    }
    SceneComposer(engine(), m_owner->sceneToSave()).compose(*record);
    m_owner->sceneRebuilt();
    onClickSaveLoadExit();
}

void SSaveLoadController::onClickSceneOverwrite() {
    finishListing();
    const int n = selectedNumber();
    if (n < 0) return;
    sounds()->playClick();
    m_messages->saveOverwrite(n);
}

void SSaveLoadController::onClickSceneDelete() {
    const int n = selectedSceneStillThere();
    if (n < 0) return;
    sounds()->playClick();
    m_messages->sceneDelete(n);
}

void SSaveLoadController::deleteScene(int n) {
    finishListing();
    if (!BB_REQUIRE(n >= 0 && n < sceneCount(), "save/load: there is no scene " + std::to_string(n) + " to delete"))
        return;
    if (auto removed = m_store.remove(n); !removed) {
        log::warn("save/load: scene " + std::to_string(n) + " could not be deleted: " + removed.error().message);
        // A file that is still there keeps its row, so the list goes on matching the folder; one
        // that went behind the app's back goes from the list all the same.
        if (m_store.has(n)) {
            m_messages->sceneDeleteFailed();
            return;
        }
    }
    removeRow(n);
}

void SSaveLoadController::onClickSceneCopy() {
    const int n = selectedSceneStillThere();
    if (n < 0) return;
    if (sceneCount() >= m_sceneMax) {
        m_messages->sceneCopy(false);
        return;
    }
    sounds()->playClick();
    // The files first: when the copy cannot be made, the list stays as the folder is.
    if (auto copied = m_store.copy(n); !copied) {
        log::warn("save/load: scene " + std::to_string(n) + " could not be copied: " + copied.error().message);
        // The files that moved up to make room close the gap again.
        m_store.renumber();
        m_messages->sceneCopyFailed();
        return;
    }
    // The copy takes number n and the source moves up to n + 1, so the copy's row sits below it.
    const Row& source = m_rows[static_cast<std::size_t>(n)];
    Row copy = makeRow(n, source.view.IF_Title->text());
    copy.thumbnail = source.thumbnail;
    m_rows.insert(m_rows.begin() + n, std::move(copy));
    placeRows();
    rebind();
    if (sceneCount() > 2) startRoutine(glideOneRowDown());
    m_messages->sceneCopy(true);
}

void SSaveLoadController::enterTitle(const std::string& text) {
    const int n = selectedSceneStillThere();
    if (n < 0) return;
    auto record = m_store.read(n);
    if (!record) {
        log::warn("save/load: scene " + std::to_string(n) + " cannot take its title: " + record.error().message);
        m_messages->sceneListError();
        return;
    }
    OptString& title = titleOf(*record);
    if (title == text) return;
    OptString stored = std::move(title);
    title = text;
    Status written = m_store.write(n, *record);
    if (!written) {
        log::warn("save/load: the title of scene " + std::to_string(n) + " could not be written: " + written.error().message);
        // The row shows what the file holds, which is what the next start shows too.
        m_rows[static_cast<std::size_t>(n)].view.IF_Title->setText(stored.value_or(std::string()));
        m_messages->sceneTitleFailed();
    }
}

// ---- Scrolling and closing ----

void SSaveLoadController::onClickScrollReset() {
    sounds()->playClick();
    startRoutine(scrollReset());
}

engine::Routine SSaveLoadController::scrollReset() {
    engine::ScrollView& list = *m_view.SR_SaveLoad;
    list.stopMovement();
    const Vec2 start = list.normalizedPosition();
    const Vec2 target{0, 1};
    float t = 0;
    while (t < kScrollResetSeconds) {
        list.setNormalizedPosition(start + (target - start) * std::clamp(t / kScrollResetSeconds, 0.0f, 1.0f));
        co_await engine::nextFrame();
        t += engine().time().delta;
    }
    list.setNormalizedPosition(target);
}

engine::Routine SSaveLoadController::glideOneRowDown() {
    m_view.SR_SaveLoad->stopMovement();
    Node& content = *m_view.Content;
    const Vec3 start = content.position();
    const Vec3 target{start.x, start.y + static_cast<float>(kRowHeight), 0};
    float t = 0;
    while (t < 1) {
        const float w = 1 - (1 - t) * (1 - t);
        content.setPosition(Vec3{start.x + (target.x - start.x) * w, start.y + (target.y - start.y) * w,
                                 start.z + (target.z - start.z) * w});
        scrollViewChanged();
        co_await engine::nextFrame();
        t += 5 * engine().time().realDelta;
    }
    content.setPosition(target);
    scrollViewChanged();
}

void SSaveLoadController::onClickSaveLoadExit() {
    if (closing()) return;
    sounds()->playClick();
    closeWindow([this] { m_owner->saveLoadClosed(); });
}

} // namespace bb::storage
