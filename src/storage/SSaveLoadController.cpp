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

void SSaveLoadController::onClickSceneAdd() {
    finishListing();
    if (!finishSaving()) return;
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
    // One save at a time: a second one would number its file before the first is in.
    if (!finishSaving()) return;
    const bool overwrite = mode == SaveMode::Overwrite;
    if (!BB_REQUIRE(overwrite ? n >= 0 && n < sceneCount() : n == sceneCount(),
                    "save/load: there is no scene " + std::to_string(n) + " to " + (overwrite ? "overwrite" : "add")))
        return;
    // The record is the document as it stands at the tap; the picture is the scene as this very
    // frame draws it (under the window), read back as it is drawn instead of drawn again.
    SSaveData record = composition::toRecord(m_owner->sceneToSave().document());
    m_savePicture = true;
    startRoutine(writeScene(n, mode, std::move(record), engine().pictureAsDrawn(m_owner->sceneCanvas())));
}

engine::Routine SSaveLoadController::writeScene(int n, SaveMode mode, SSaveData record,
                                                std::shared_ptr<engine::FrameCapture> shot) {
    if (!shot->done) co_await engine::endOfFrame();
    // Moved out, not copied: the asker owns the picture once the frame has read it.
    Picture screen = std::move(shot->picture);
    shot.reset();
    if (screen.empty()) {
        // The frame did not draw the scene (a window over all of it never hides it, but a scene
        // scrolled out of a wider window could be): it is drawn alone for the picture instead.
        screen = engine().renderNode(m_owner->sceneCanvas(), Color{0, 0, 0, 1});
    }
    m_savePicture = false;
    const bool overwrite = mode == SaveMode::Overwrite;
    // Everything else is the worker's: the thumbnail, its PNG, the record's encoding and the
    // file, written whole through a scratch file and a rename, picture and record in one file.
    auto work = [store = m_store, screen = std::move(screen), record = std::move(record), n, overwrite]() mutable {
        Written out;
        // An overwrite keeps the title the child gave the scene.
        OptString title;
        if (overwrite) {
            if (auto old = store.read(n)) title = std::move(titleOf(*old));
        }
        if (screen.empty()) {
            out.thumbnailProblem = "the scene could not be drawn for its thumbnail";
        } else {
            Picture picture = resampleAndCrop(screen, kThumbnailSide, kThumbnailSide);
            screen = {};
            if (auto png = encodeThumbnailPng(picture); !png) {
                out.thumbnailProblem = png.error().message;
            } else {
                thumbnailTextOf(record) = base64::encode(*png);
                out.png = std::make_shared<const std::vector<std::uint8_t>>(std::move(*png));
                out.width = picture.width;
                out.height = picture.height;
            }
        }
        titleOf(record) = std::move(title);
        out.status = store.write(n, record);
        return out;
    };
    m_saveJob = engine().jobs().submit(m_jobs, std::move(work), [this, n, mode](Result<Written> written) {
        m_saveJob = 0;
        if (!written) {
            // The worker ran out of memory on the picture or the record: nothing was written.
            Written failed;
            failed.status = written.error();
            sceneWritten(n, mode, std::move(failed));
            return;
        }
        sceneWritten(n, mode, std::move(*written));
    });
    // Off-screen the file is in by the end of the frame that took the picture, as a script
    // expects it, however busy the workers are.
    if (engine().jobs().deterministic()) engine().jobs().finish({m_saveJob});
}

void SSaveLoadController::sceneWritten(int n, SaveMode mode, Written written) {
    if (!written.thumbnailProblem.empty()) log::warn("save/load: " + written.thumbnailProblem);
    if (m_leaving) {
        // The screen is going: the file is what mattered; there is no list left to show it in.
        if (!written.status)
            log::warn("save/load: scene " + std::to_string(n) + " could not be written: " + written.status.error().message);
        return;
    }
    if (!written.status) {
        // Nothing changed on disk (the write replaces its file whole or not at all), so the list
        // stays as it is. The folder has room, so this is not the limit's message.
        log::warn("save/load: scene " + std::to_string(n) + " could not be written: " + written.status.error().message);
        m_messages->sceneSaveFailed();
        return;
    }
    m_owner->sceneMatchesFile(n);
    Thumbnail thumbnail = written.png ? thumbnailOf(std::move(written.png), written.width, written.height) : Thumbnail{};
    if (mode == SaveMode::Overwrite) {
        if (n < sceneCount()) m_rows[static_cast<std::size_t>(n)].thumbnail = std::move(thumbnail);
    } else {
        Row row = makeRow(n, std::nullopt);
        row.thumbnail = std::move(thumbnail);
        m_rows.push_back(std::move(row));
        placeRows();
    }
    rebind();
}

bool SSaveLoadController::finishSaving() {
    // Between the tap and the frame that takes the picture there is nothing to finish yet.
    if (m_savePicture) return false;
    if (m_saveJob == 0) return true;
    // Where the thread may not wait (the page) a save on a worker arrives at a later frame.
    engine().jobs().finish({m_saveJob});
    return m_saveJob == 0;
}

void SSaveLoadController::onDestroy() {
    // A save asked for is written even when the screen goes before its file is in: finishing
    // runs it here if no worker has begun it (a worker that has goes on with it, unseen).
    m_leaving = true;
    if (m_saveJob != 0) engine().jobs().finish({m_saveJob});
    WindowController::onDestroy();
}

// ---- Row actions ----

int SSaveLoadController::selectedSceneStillThere() {
    finishListing();
    // A row acts on the folder as it is once the save in hand is in.
    if (!finishSaving()) return -1;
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
    m_owner->sceneMatchesFile(n);
    onClickSaveLoadExit();
}

void SSaveLoadController::onClickSceneOverwrite() {
    finishListing();
    if (!finishSaving()) return;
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
    if (!finishSaving()) return;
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
    finishListing();
    if (!finishSaving()) {
        // A save is still being written on a worker (in the page, which may not wait for it):
        // the title follows it, so no typing is lost.
        if (m_selected && m_selectedAlive) startRoutine(titleAfterSave(m_selected, m_selectedAlive, text));
        return;
    }
    const int n = selectedSceneStillThere();
    if (n < 0) return;
    // The whole record is read, given its title and written again on a worker, as a save is:
    // a scene of hundreds of objects is no frame's work.
    struct Titled {
        Status read = okStatus();
        Status written = okStatus();
        bool changed = false;
        OptString stored;
    };
    auto work = [store = m_store, n, text]() mutable {
        Titled out;
        auto record = store.read(n);
        if (!record) {
            out.read = record.error();
            return out;
        }
        OptString& title = titleOf(*record);
        if (title == text) return out;
        out.changed = true;
        out.stored = std::move(title);
        title = text;
        out.written = store.write(n, *record);
        return out;
    };
    m_saveJob = engine().jobs().submit(m_jobs, std::move(work), [this, n](Result<Titled> titled) {
        m_saveJob = 0;
        if (m_leaving) return;
        if (!titled) {
            log::warn("save/load: the title of scene " + std::to_string(n) + " could not be written: " + titled.error().message);
            m_messages->sceneTitleFailed();
            return;
        }
        if (!titled->read) {
            log::warn("save/load: scene " + std::to_string(n) + " cannot take its title: " + titled->read.error().message);
            m_messages->sceneListError();
            return;
        }
        if (titled->changed && !titled->written) {
            log::warn("save/load: the title of scene " + std::to_string(n) +
                      " could not be written: " + titled->written.error().message);
            // The row shows what the file holds, which is what the next start shows too.
            if (n < sceneCount())
                m_rows[static_cast<std::size_t>(n)].view.IF_Title->setText(titled->stored.value_or(std::string()));
            m_messages->sceneTitleFailed();
        }
    });
    // Off-screen the file is in by the end of the frame, as a script expects it.
    if (engine().jobs().deterministic()) engine().jobs().finish({m_saveJob});
}

engine::Routine SSaveLoadController::titleAfterSave(Node* row, engine::AliveToken alive, std::string text) {
    co_await engine::waitUntil([this] { return !saving(); });
    if (!alive.alive()) co_return;
    m_selected = row;
    m_selectedAlive = alive;
    enterTitle(text);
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
