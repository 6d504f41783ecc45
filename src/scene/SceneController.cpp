#include "scene/SceneController.h"

#include "assets/Pictures.h"
#include "base/Check.h"
#include "base/Log.h"
#include "capture/SceneCapture.h"
#include "composition/SceneCodec.h"
#include "composition/SceneComposer.h"
#include "composition/SceneObject.h"
#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "core/WindowController.h"
#include "core/records/RecordStore.h"
#include "engine/Engine.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/PointerHandler.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "composition/KindTraits.h"
#include "scene/AvatarStripController.h"
#include "scene/ObjectGesture.h"
#include "scene/SpringBack.h"
#include "tutorial/STutorialController.h"
#include "widgets/ScrollerController.h"
#include "windows/MoreAppsController.h"
#include "windows/SettingController.h"

#include <algorithm>
#include <cmath>

namespace bb::scene {

using core::Singleton;
using core::WindowController;
using core::tr;
using engine::Node;
using composition::SceneCatalogues;
using composition::SceneModel;
using composition::SceneObject;
using composition::SceneStorageActions;
using composition::categoryLetter;
using composition::kAvatar;
using composition::kBackground;
using composition::kCategoryCount;
using composition::kPreset;
using composition::loadSceneCatalogues;
using bb::Draft;
using bb::DraftKind;
using bb::DraftStore;

namespace {

// The bottom bar slides down by this distance and up again by the same, so the two moves cancel
// out.
constexpr float kBarMove = 300;
constexpr float kBarSeconds = 0.3f;
constexpr float kScrollResetSeconds = 0.2f;
/// The side menu keeps this far from the screen's edge (canvas units).
constexpr float kSideMenuMargin = 20;
/// The bottom bar's height and the top corner buttons' room, which the side menu keeps clear of.
constexpr float kSideMenuAboveBar = 680;
constexpr float kSideMenuBelowTop = 180;

/// What the delete-all question of a category of objects is about.
DeleteAll deleteQuestionOf(Category category) {
    switch (category) {
    case Category::Items: return DeleteAll::Items;
    case Category::Animals: return DeleteAll::Animals;
    case Category::Effects: return DeleteAll::Effects;
    case Category::Bubbles: return DeleteAll::Bubbles;
    case Category::Letters: return DeleteAll::Letters;
    default: return DeleteAll::Avatars;
    }
}

/// The scene mode's history. It lives as long as the app, so that it outlives the screen while
/// the child edits an avatar or visits the studio (each a screen of its own, after which the
/// editor's screen is loaded anew); the hand-over says when it is to be taken up again.
composition::SceneHistory& keptHistory() {
    static composition::SceneHistory history;
    return history;
}

/// What the scene was when last saved or loaded (none: a draft taken up, unsaved until saved),
/// and the file it is; kept beyond the screen as the history is.
struct SavedState {
    std::optional<composition::SceneDocument> document;
    int file = -1;
};
SavedState& keptSavedState() {
    static SavedState saved;
    return saved;
}
/// Where a copy stands from its original: a little below and to the right (container units).
constexpr Vec2 kDuplicateOffset{60, -60};

/// What a greyed-out undo or redo button is drawn with.
constexpr Color kGreyedOut{0.55f, 0.55f, 0.6f, 0.55f};

} // namespace

// Constructor and destructor are defined here, where the headers of the drag handling and the
// capture are included, because destroying a unique_ptr needs the complete type it points to.
SceneController::SceneController() = default;
SceneController::~SceneController() = default;

// ---- Binding and start ----

void SceneController::bind() {
    m_view = views::SceneView::bind(*this, *this);
    m_strip = m_view.GO_AvatarStrip;
    m_strip->setOwner(*this);
    m_view.GO_TrashArea->setOwner(*this);
    // The save/load window finds the editor itself (as its SaveLoadOwner); its confirmed
    // questions come back to it through the message window.
    m_storage = dynamic_cast<SceneStorageActions*>(m_view.GO_SaveLoad);
    m_view.GO_WindowInfo->setAnswers(*this, m_storage);

    m_panels = {m_view.GO_Category0,         &m_view.GO_Category1->node(), &m_view.GO_Category2->node(),
                &m_view.GO_Category3->node(), &m_view.GO_Category4->node(), &m_view.GO_Category5->node(),
                &m_view.GO_Category6->node(), &m_view.GO_Category7->node()};
    m_grids = {nullptr,             m_view.GO_Category1, m_view.GO_Category2, m_view.GO_Category3,
               m_view.GO_Category4, m_view.GO_Category5, m_view.GO_Category6, m_view.GO_Category7};
    for (int k = 1; k < kCategoryCount; ++k)
        m_grids[static_cast<std::size_t>(k)]->setSceneGrid(*this, std::string(1, categoryLetter(k)));

    m_captureNodes.buttons = {m_view.GO_ButtonPicture, m_view.GO_ButtonMovie, m_view.GO_ButtonShare};
    m_captureNodes.cancelButton = m_view.GO_ButtonFullScreenCancel;
    m_captureNodes.flash = m_view.GO_Flash;
    m_captureNodes.recordingBackground = m_view.GO_RecordingBackground;
    m_captureNodes.recording = m_view.GO_Recording;
    m_captureNodes.recordingText = &m_view.Txt_Recording->node();
    m_captureNodes.progressText = &m_view.Txt_Progress->node();
}

void SceneController::start() {
    auto& platform = engine().platform();
    platform.device().setKeepAwake(true);
    // Half a centimetre before a press becomes a drag, so a child's tap on an object stays a tap.
    platform.input().setDragThreshold(std::trunc(platform.input().dpi() * 0.5f / 2.54f));

    m_global = Singleton::instance;
    m_global->playMusic();

    for (Node* n : {static_cast<Node*>(&m_view.GO_TrashArea->node()), m_view.GO_ButtonFullScreenCancel,
                    &m_view.GO_WindowSetting->node(), &m_view.GO_WindowMoreApps->node(), &m_view.GO_WindowInfo->node(),
                    m_view.GO_MenuPanel, m_view.GO_SubMenu, m_view.GO_SideMenu, m_view.GO_ButtonPicture,
                    m_view.GO_ButtonShare, m_view.GO_ButtonMovie, m_view.GO_Flash, m_view.GO_RecordingBackground,
                    m_view.GO_Recording, &m_view.GO_WindowTutorial->node(), &m_view.GO_SaveLoad->node()})
        n->setActive(false);

    auto catalogues = loadSceneCatalogues(engine().assets());
    if (!catalogues) {
        // Without its catalogues the editor offers nothing to add; it stays usable (avatars,
        // menu, leaving) rather than closing on the child.
        log::error("scene editor: " + catalogues.error().message);
        catalogues = SceneCatalogues{};
    }
    const SceneModel::Containers containers{m_view.GO_CanvasBackground, m_view.GO_Background, m_view.GO_Scene,
                                            m_view.GO_Cartoon,          m_view.GO_Font,       m_view.GO_Drag,
                                            m_view.GO_CanvasSurround};
    const composition::Limits limits{m_global->maxAvatarCount(), m_global->maxItemCount()};
    m_model = std::make_unique<SceneModel>(engine(), containers, std::move(*catalogues), limits);
    m_drags = std::make_unique<DragDropController>(engine(), *m_model, *this, *m_view.GO_TrashArea);
    m_model->setPointerRelay([this](Node& object) { attachRelay(object); });
    m_model->setOnPresetPressed([this] { closeSideMenu(); });
    // A press on the bare background closes the side menu too, as one on a preset does, and so
    // does one on the room around the scene.
    for (Node* bare : {m_model->containers().GO_Background, m_model->containers().GO_CanvasSurround})
        bare->getOrAdd<engine::PointerHandler>().down = [this](engine::PointerData&) { closeSideMenu(); };

    if (m_global->tutorialPending(core::Book::Scene)) {
        m_global->setTutorialPending(core::Book::Scene, false);
        m_view.GO_WindowTutorial->open();
    }

    m_category = Category::Avatars;
    for (int k = 0; k < kCategoryCount; ++k) showCategory(static_cast<Category>(k), k == kAvatar);
    setDeleteButton(Category::Avatars);
    setPicture(*m_view.GO_ButtonToggle, pic::numbered::kBarCollapse);
    m_model->applyBackground(0);
    m_strip->loadAvatarList();
    m_capture = std::make_unique<capture::SceneCapture>(*this, *this, m_captureNodes, m_view.GO_Sounds);
    m_capture->start();

    // Back from the avatar editor or the studio, the scene and its history are as they were;
    // any other way in is a new scene.
    m_history = &keptHistory();
    m_draft = std::make_unique<drafts::DraftKeeper>(*this, DraftKind::Scene, platform.device().dataDir(), [this] {
        // The document is copied here; its record is made on the worker.
        return drafts::DraftKeeper::Snapshot([document = m_model->document(), file = keptSavedState().file] {
            Draft draft;
            draft.scene = composition::toRecord(document);
            draft.source = file;
            return draft;
        });
    }, [this] { return drafts::squareAbove(sceneArea()); });
    if (std::exchange(m_global->handOver().sceneDraft, false) && openDraft()) {
    } else if (std::exchange(m_global->handOver().sceneKept, false)) {
        showStep();
    } else {
        m_history->reset(m_model->document());
        keptSavedState() = {m_model->document(), -1};
    }
    showHistoryButtons();
}

bool SceneController::openDraft() {
    std::optional<Draft> draft = DraftStore(engine().platform().device().dataDir()).read(DraftKind::Scene);
    if (!draft) return false;
    composition::SceneComposer(engine(), *m_model).compose(draft->scene);
    markChosenBackdrop();
    m_history->reset(m_model->document());
    // Unsaved until the child saves it, whatever file it came from.
    keptSavedState() = {std::nullopt, draft->source};
    return true;
}

void SceneController::noteDraft() {
    const SavedState& saved = keptSavedState();
    if (m_draft) m_draft->changed(!saved.document || *saved.document != m_model->document());
}

void SceneController::sceneMatchesFile(int scene) {
    keptSavedState() = {m_model->document(), scene};
    if (m_draft) m_draft->discard();
}

void SceneController::update() {
    // A bubble grows while the child types its words; the side menu moves with its edge, so that
    // it never stands over the grown bubble.
    if (m_view.GO_SideMenu->activeSelf() && selectedObject() && m_selected->size() != m_sidePlacedFor)
        placeSideMenu(*m_selected);
    takeTwoFingers();
    takeWheel();
    takeShortcuts();
    m_draft->update();
    if (!engine().input().backPressed()) return;
    if (m_menu == Menu::Open) {
        onClickMenu();
        return;
    }
    if (m_mode == Mode::FullScreen && !capturing()) onClickFullScreenCancel();
}

// ---- Looks ----

void SceneController::setPicture(Node& node, const char* picture) {
    if (auto* img = node.get<engine::Image>()) img->setPicture(picture);
}

void SceneController::showCategory(Category c, bool shown) {
    const auto k = static_cast<std::size_t>(number(c));
    m_view.Img_Category[k]->setPicture(shown ? pic::numbered::kSceneTabChosen[k] : pic::numbered::kSceneTab[k]);
    m_panels[k]->setActive(shown);
}

engine::ScrollView& SceneController::scrollViewOf(Category c) {
    if (c == Category::Avatars) return m_strip->scrollView();
    return m_grids[static_cast<std::size_t>(number(c))]->scrollView();
}

void SceneController::setDeleteButton(Category c) {
    setPicture(*m_view.GO_ButtonDelete, clearable(c) ? pic::numbered::kRemoveOn : pic::numbered::kRemoveOff);
}

void SceneController::showCornerButtons(bool on) {
    for (Node* n : {m_view.GO_ButtonFullScreen, m_view.GO_ButtonDelete, m_view.GO_ButtonMenu, m_view.GO_ButtonToggle,
                    m_view.GO_ButtonStudio, m_view.GO_ButtonUndo, m_view.GO_ButtonRedo})
        n->setActive(on);
}

void SceneController::showCaptureButtons(bool on) {
    for (Node* n : {m_view.GO_ButtonPicture, m_view.GO_ButtonShare, m_view.GO_ButtonMovie}) n->setActive(on);
}

// ---- The main menu ----

void SceneController::closeMenu() {
    m_view.GO_MenuPanel->setActive(false);
    m_view.GO_SubMenu->setActive(false);
    m_menu = Menu::Closed;
}

void SceneController::onClickMenu() {
    sounds().playClick();
    if (m_menu == Menu::Open) {
        closeMenu();
        return;
    }
    m_view.Txt_Init->setText(std::string(tr("menu.reset")));
    m_view.Txt_SaveLoad->setText(std::string(tr("menu.saveLoad")));
    m_view.Txt_Settings->setText(std::string(tr("menu.setting")));
    m_view.Txt_Tutorial->setText(std::string(tr("menu.tutorial")));
    m_view.Txt_MoreApps->setText(std::string(tr("menu.moreGames")));
    m_view.Txt_Exit->setText(std::string(tr("menu.leaveGame")));
    m_view.GO_MenuPanel->setActive(true);
    m_view.GO_SubMenu->setActive(true);
    m_menu = Menu::Open;
}

void SceneController::onClickInit() {
    closeMenu();
    infoWindow().ask(core::Question::Reset);
}

void SceneController::onClickSaveLoad() {
    closeMenu();
    sounds().playClick();
    closeSideMenu();
    m_view.GO_SaveLoad->open();
}

void SceneController::openFromMenu(WindowController& window) {
    closeMenu();
    sounds().playClick();
    window.open();
}

void SceneController::onClickSetting() { openFromMenu(*m_view.GO_WindowSetting); }
void SceneController::onClickMoreApps() { openFromMenu(*m_view.GO_WindowMoreApps); }
void SceneController::onClickTutorial() { openFromMenu(*m_view.GO_WindowTutorial); }

void SceneController::onClickExit() {
    closeMenu();
    infoWindow().ask(core::Question::Leave);
}

// ---- Leaving ----

void SceneController::leave(core::Destination to) {
    if (m_leaving) return;
    m_leaving = true;
    m_global->goTo(to);
}

void SceneController::leaveToMenu() {
    // The child agreed to leave the unsaved scene behind.
    if (m_draft) m_draft->discard();
    leave(core::Destination::Menu);
}

void SceneController::openStudio() {
    m_global->handOver().sceneKept = true;
    leave(core::Destination::Studio);
}

void SceneController::openAvatarEditor() {
    // Back from editing a saved avatar, the strip stands where it stood.
    if (m_global->handOver().avatar != m_strip->avatarCount()) m_global->handOver().stripScroll = m_strip->normalizedScrollX();
    m_global->handOver().sceneKept = true;
    leave(core::Destination::Avatar);
}

void SceneController::deleteChosenAvatar() { m_strip->deleteAvatar(); }

int SceneController::savedSceneCount() const {
    // What the save/load list accepts: a file that is not a sound scene is no scene to play.
    if (m_storage) return m_storage->listedSceneCount();
    return static_cast<int>(RecordStore<SSaveData>(engine().platform().device().dataDir()).numbers().size());
}

void SceneController::onClickStudio() {
    sounds().playClick();
    if (savedSceneCount() < 2) infoWindow().studioNeedsScenes();
    else infoWindow().studioQuestion();
}

// ---- Reset ----

void SceneController::resetScene() {
    closeSideMenu();
    m_pinched = m_wheeled = nullptr;
    m_pinchedAlive = m_wheeledAlive = {};
    m_model->initMultiItems();
    m_cascade.reset();
    showCategory(m_category, false);
    m_category = Category::Avatars;
    showCategory(Category::Avatars, true);
    m_model->applyBackground(0);
    setDeleteButton(Category::Avatars);
    m_history->reset(m_model->document());
    // The child agreed to throw the scene away: nothing is left to keep.
    keptSavedState() = {m_model->document(), -1};
    if (m_draft) m_draft->discard();
    showHistoryButtons();
    if (m_bar == Bar::Collapsed) {
        m_bar = Bar::Rising;
        moveBar(kBarMove);
    }
}

// ---- The bottom bar ----

void SceneController::onClickToggleMenu() {
    float distance = 0;
    Bar next = m_bar;
    switch (m_bar) {
    case Bar::Shown:
        distance = -kBarMove;
        next = Bar::Lowering;
        break;
    case Bar::Collapsed:
        distance = kBarMove;
        next = Bar::Rising;
        break;
    case Bar::Rising:
    case Bar::Lowering:
        return; // moving: the second tap is ignored, without a sound
    }
    sounds().playClick();
    m_bar = next;
    moveBar(distance);
}

void SceneController::moveBar(float distance) {
    auto& tweens = engine().tweens();
    for (Node* n : {m_view.GO_ButtonMenu, m_view.GO_ButtonFullScreen, m_view.GO_ButtonStudio, m_view.GO_ButtonToggle,
                    m_view.GO_ButtonDelete, m_view.GO_ButtonUndo, m_view.GO_ButtonRedo,
                    static_cast<Node*>(&m_view.GO_TrashArea->node()), m_view.GO_MenuCategory,
                    m_view.GO_Category_Items}) {
        Vec3 from = n->position();
        Vec3 to = from;
        to.y += distance;
        engine::TweenSpec spec{.duration = kBarSeconds, .ease = engine::Ease::OutCirc};
        if (n == m_view.GO_MenuCategory) spec.onComplete = [this] { startRoutine(barMoved()); };
        tweens.move(*n, from, to, std::move(spec));
    }
}

engine::Routine SceneController::barMoved() {
    co_await engine::waitSeconds(0.2);
    if (m_bar == Bar::Rising) {
        m_bar = Bar::Shown;
        setPicture(*m_view.GO_ButtonToggle, pic::numbered::kBarCollapse);
    } else if (m_bar == Bar::Lowering) {
        m_bar = Bar::Collapsed;
        setPicture(*m_view.GO_ButtonToggle, pic::numbered::kBarRaise);
    }
}

// ---- Categories ----

void SceneController::onClickCategory(int k) {
    const std::optional<Category> c = categoryOf(k);
    if (!BB_REQUIRE(c, "the layout's tabs number the eight categories")) return;
    sounds().playClick();
    if (*c == m_category) {
        startRoutine(scrollBack(&scrollViewOf(*c)));
        return;
    }
    showCategory(m_category, false);
    for (Node* panel : m_panels) panel->setActive(false);
    m_category = *c;
    showCategory(*c, true);
    markChosenBackdrop();
    setDeleteButton(*c);
}

engine::Routine SceneController::scrollBack(engine::ScrollView* view) {
    view->stopMovement();
    const Vec2 start = view->normalizedPosition();
    const Vec2 target{0, 1};
    float t = 0;
    while (t < kScrollResetSeconds) {
        view->setNormalizedPosition(start + (target - start) * std::clamp(t / kScrollResetSeconds, 0.0f, 1.0f));
        co_await engine::nextFrame();
        t += engine().time().delta;
    }
    view->setNormalizedPosition(target);
}

void SceneController::markChosenBackdrop() {
    const composition::SceneDocument& scene = m_model->document();
    auto mark = [](widgets::ScrollerController& grid, int chosen) {
        if (chosen == -1) grid.clearSelected();
        else grid.checkSelected(chosen);
    };
    if (m_category == Category::Backgrounds) mark(*m_grids[kBackground], scene.background());
    else if (m_category == Category::Presets) mark(*m_grids[kPreset], scene.preset());
}

// ---- Picking ----

void SceneController::onClickPreset(int p) {
    sounds().playClick();
    m_model->applyPreset(p);
    recordStep();
}

void SceneController::onClickBackground(int i) {
    sounds().playClick();
    m_model->applyBackground(i);
    recordStep();
}

void SceneController::onClickItem(int i) {
    if (placesItems(m_category)) addItem(m_category, i);
}

void SceneController::addItem(Category category, int i) {
    if (!BB_REQUIRE(placesItems(category), "only the item kinds' grids place items")) return;
    const int c = number(category);
    if (!m_model->canAdd(c)) {
        infoWindow().itemLimit(m_model->limitOf(c));
        return;
    }
    sounds().playClick();
    if (Node* placed = m_model->addItem(c, i)) placeNewItem(*placed);
    recordStep();
}

engine::CanvasRect SceneController::sceneInView() const {
    engine::CanvasRect view = m_view.GO_Canvas->worldRect();
    float bar = view.bottom;
    for (const Node* n : {m_view.GO_MenuCategory, m_view.GO_ButtonToggle})
        if (n->activeInHierarchy()) bar = std::max(bar, n->worldRect().top());
    if (bar > view.bottom && bar < view.top()) {
        view.height = view.top() - bar;
        view.bottom = bar;
    }
    return view;
}

void SceneController::placeNewItem(Node& object) {
    // The cascade works in the container's units, in which positions are stored.
    const Node& home = *object.parent();
    const engine::NodeTransform t = home.worldTransform();
    if (t.scale.x == 0 || t.scale.y == 0) return;
    const engine::CanvasRect view = sceneInView();
    const Vec2 low{(view.left - t.origin.x) / t.scale.x, (view.bottom - t.origin.y) / t.scale.y};
    const Vec2 high{(view.right() - t.origin.x) / t.scale.x, (view.top() - t.origin.y) / t.scale.y};
    // The item's centre keeps half its size from every edge, so it shows whole (an item bigger
    // than the room keeps to the room's middle).
    const Vec2 half{std::min(object.size().x / 2, (high.x - low.x) / 2), std::min(object.size().y / 2, (high.y - low.y) / 2)};
    const engine::CanvasRect area{low.x + half.x, low.y + half.y, high.x - low.x - 2 * half.x, high.y - low.y - 2 * half.y};
    const Vec2 at = m_cascade.next(object.position2(), area);
    // Whole units, as a saved scene stores them.
    m_model->moveTo(object, {std::round(at.x), std::round(at.y)});
}

Vec2 SceneController::keptInScene(const Node& object) const {
    const Vec2 at = object.position2();
    const engine::NodeTransform t = object.parent()->worldTransform();
    const std::optional<Vec2> move = SpringBack::offset(object.worldRect(), sceneInView());
    if (!move || t.scale.x == 0 || t.scale.y == 0) return at;
    // Whole units, as a saved scene stores them.
    return {std::round(at.x + move->x / t.scale.x), std::round(at.y + move->y / t.scale.y)};
}

void SceneController::springBack(Node& object, Vec2 from, Vec2 to) {
    // The document holds the object's new place already; only its node travels there. The
    // tween moves x and y alone, so a restack meanwhile keeps its key, and it dies with the node.
    object.setPosition(Vec3{from.x, from.y, object.position().z});
    engine().tweens().value(
        object, 0, 1,
        [&object, from, to](float f) {
            const Vec2 at = from + (to - from) * f;
            object.setPosition(Vec3{at.x, at.y, object.position().z});
        },
        {.duration = SpringBack::kSeconds, .ease = engine::Ease::OutCirc});
}

Node* SceneController::placeAvatar(std::shared_ptr<engine::PictureEntry> picture, int width, int height, int slot,
                                   std::shared_ptr<const std::string> png) {
    if (!m_model->canAdd(kAvatar)) {
        infoWindow().avatarLimit(m_model->limitOf(kAvatar));
        return nullptr;
    }
    sounds().playClick();
    Node& placed = m_model->addAvatar(std::move(picture), width, height, slot, std::move(png));
    recordStep();
    return &placed;
}

int SceneController::placedAvatarCount() const {
    return static_cast<int>(m_model->document().count(composition::ObjectKind::Avatar));
}
float SceneController::thumbnailWidth(int w) const { return m_model->avatarSize(w, 0).x; }
float SceneController::thumbnailHeight(int h) const { return m_model->avatarSize(0, h).y; }

// ---- Delete-all ----

void SceneController::onClickDelete() {
    if (!clearable(m_category)) return;
    sounds().playDelete();
    infoWindow().deleteAllQuestion(deleteQuestionOf(m_category));
}

void SceneController::deleteAllShown() {
    closeSideMenu();
    m_model->deleteAllItems(number(m_category));
    recordStep();
}

// ---- Full-screen mode ----

void SceneController::onClickFullScreen() {
    sounds().playClick();
    m_mode = Mode::FullScreen;
    closeMenu();
    showCaptureButtons(true);
    showCornerButtons(false);
    closeSideMenu();
    m_view.GO_MenuCategory->setActive(false);
    m_view.GO_Category_Items->setActive(false);
    m_view.GO_ButtonFullScreenCancel->setActive(true);
}

void SceneController::onClickFullScreenCancel() {
    if (m_mode != Mode::FullScreen || capturing()) return;
    sounds().playClick();
    showCaptureButtons(false);
    m_mode = Mode::Editing;
    m_view.GO_ButtonFullScreenCancel->setActive(false);
    showCornerButtons(true);
    m_view.GO_MenuCategory->setActive(true);
    m_view.GO_Category_Items->setActive(true);
}

// ---- Captures ----

void SceneController::onClickPicture() { m_capture->onClickPicture(); }
void SceneController::onClickMovie() { m_capture->onClickMovie(); }
void SceneController::onClickShare() { m_capture->onClickShare(); }
void SceneController::shareSaved() { m_capture->shareSaved(); }

bool SceneController::capturing() const { return m_capture && m_capture->busy(); }

RectI SceneController::sceneArea() { return engine().pixelArea(*m_view.GO_Canvas); }
Picture SceneController::renderSceneCamera() { return engine().renderNode(*m_view.GO_Canvas, Color::black()); }

void SceneController::showCaptureMessage(capture::CaptureMessage message, const std::string& text,
                                         const std::string& folderLink) {
    switch (message) {
    case capture::CaptureMessage::PictureSaved: infoWindow().completePicture(text, folderLink); break;
    case capture::CaptureMessage::MovieSaved: infoWindow().completeMovie(text, folderLink); break;
    case capture::CaptureMessage::PermissionFailed: infoWindow().failPermission(); break;
    case capture::CaptureMessage::SaveFailed: infoWindow().failSave(text); break;
    }
}

// ---- The save/load window ----

void SceneController::saveLoadClosed() {
    m_global->setWindowOpen(core::Window::SaveLoad, false);
    m_view.GO_SaveLoad->node().setActive(false);
}

// ---- Holding objects ----

Node* SceneController::heldObject() const { return m_drags ? m_drags->held() : nullptr; }

void SceneController::attachRelay(Node& object) {
    m_drags->attach(object);
    if (auto* field = SceneObject::textFieldOf(object)) {
        engine::AliveToken alive = object.aliveToken();
        Node* bubble = &object;
        field->onEndEdit = [this, bubble, alive](const std::string& text) {
            if (!alive) return;
            endTyping(*bubble);
            // The words the child typed are the scene's once the typing ends.
            m_model->setBubbleText(*bubble, text);
            recordStep();
        };
        // A full bubble answers more typing with the warning, as it shakes and its counter shows 0.
        field->onLimitReached = [this] { sounds().playWarning(); };
    }
}

void SceneController::endTyping(Node& bubble) {
    if (auto* field = SceneObject::textFieldOf(bubble)) field->setInteractable(false);
}

void SceneController::dragBegin(Node& object) {
    // In full-screen mode the bar stays away while an object is held and after it is let go.
    if (m_mode == Mode::Editing) showCornerButtons(false);
    closeSideMenu();
    endTyping(object);
    // Taken again while it springs back: the finger holds it where it is.
    engine().tweens().kill(object);
    object.setParent(*m_model->containers().GO_Drag);
    m_view.GO_MenuCategory->setActive(false);
    m_view.GO_TrashArea->node().setActive(true);
}

void SceneController::dragEnd(Node& object, Release how) {
    // A hold that was pinched is a move, never a tap; the pinch still going ends with it, so the
    // size, the turn and the place are one step.
    if (std::exchange(m_holdPinched, false)) how = Release::Dragged;
    if (m_pinchedAlive && m_pinched == &object) {
        keepPinch(object);
        m_pinched = nullptr;
        m_pinchedAlive = {};
    }
    if (m_mode == Mode::Editing) showCornerButtons(true);
    // Back in its layer at its place in the drawing order; where the finger let it go is the
    // object's new place, unless it would be lost off the edge there.
    m_model->putBack(object);
    const Vec2 letGo = object.position2();
    const Vec2 kept = keptInScene(object);
    m_model->drop(object, kept);

    if (m_selectedOutline && m_selectedAlive) m_selectedOutline->setActive(false);
    m_selected = &object;
    m_selectedAlive = object.aliveToken();
    m_selectedOutline = object.find("Image_Line");
    if (m_selectedOutline) m_selectedOutline->setSize(object.size());

    if (m_overTrash) {
        sounds().playDelete();
        m_model->remove(object);
        m_selected = m_selectedOutline = nullptr;
        m_selectedAlive = {};
        m_overTrash = false;
    } else if (how != Release::Dragged) {
        if (m_selectedOutline) m_selectedOutline->setActive(true);
        placeSideMenu(object);
        m_view.GO_SideMenu->setActive(true);
        if (how == Release::BubbleTapped)
            if (auto* field = SceneObject::textFieldOf(object)) {
                field->setInteractable(true);
                field->focus();
            }
    }
    if (m_mode == Mode::Editing) m_view.GO_MenuCategory->setActive(true);
    m_view.GO_TrashArea->node().setActive(false);
    if (m_selectedAlive && kept != letGo) springBack(object, letGo, kept);
    // A move and a throw into the trash are each one step, taken when the finger lets go.
    recordStep();
}

void SceneController::placeSideMenu(const Node& object) {
    // The menu stands at the screen's edge on the object's side, at the object's height, so it
    // is at hand without covering the middle of the scene. An object at that edge would be
    // hidden under it: then the menu stands just beside the object, on its inner side, or at
    // the other edge when there is no room there.
    Node& sideMenu = *m_view.GO_SideMenu;
    m_sidePlacedFor = object.size();
    const engine::CanvasRect area = sideMenu.parent()->worldRect();
    const engine::CanvasRect menu = sideMenu.worldRect();
    const engine::CanvasRect body = object.worldRect();
    const Vec2 at = body.empty() ? object.worldPosition() : body.center();
    const float half = menu.width / 2;
    const float nearLeft = area.left + half + kSideMenuMargin;
    const float nearRight = area.right() - half - kSideMenuMargin;
    auto clear = [&](float x) { return x + half + kSideMenuMargin / 2 <= body.left || x - half - kSideMenuMargin / 2 >= body.right(); };
    const bool leftSide = at.x < area.center().x;
    float x = leftSide ? nearLeft : nearRight;
    if (!clear(x)) {
        const float beside = leftSide ? body.right() + kSideMenuMargin + half : body.left - kSideMenuMargin - half;
        const float other = leftSide ? nearRight : nearLeft;
        if (beside >= nearLeft && beside <= nearRight) x = beside;
        else if (clear(other)) x = other;
    }
    // Above the bottom bar (unless the bar is away), below the top row of buttons.
    const float lowest =
        area.bottom + menu.height / 2 + kSideMenuMargin + (m_mode == Mode::FullScreen ? 0.0f : kSideMenuAboveBar);
    const float highest = area.top() - menu.height / 2 - kSideMenuMargin - kSideMenuBelowTop;
    sideMenu.setWorldPosition({x, std::clamp(at.y, std::min(lowest, highest), highest)});
}

void SceneController::closeSideMenu() {
    m_view.GO_SideMenu->setActive(false);
    if (m_selectedOutline && m_selectedAlive) m_selectedOutline->setActive(false);
}

// ---- The side menu ----

void SceneController::onClickLayerUp() {
    sounds().playClick();
    if (Node* object = selectedObject()) m_model->raise(*object);
    recordStep();
}

void SceneController::onClickLayerDown() {
    sounds().playClick();
    if (Node* object = selectedObject()) m_model->lower(*object);
    recordStep();
}

void SceneController::onClickMirror() {
    sounds().playClick();
    if (Node* object = selectedObject()) m_model->toggleMirror(*object);
    recordStep();
}

void SceneController::onClickResetSize() {
    sounds().playClick();
    if (Node* object = selectedObject()) {
        m_model->setSizeAndTurn(*object, 1, 0);
        placeSideMenu(*object);
    }
    recordStep();
}

void SceneController::onClickDuplicate() {
    Node* object = selectedObject();
    const composition::PlacedObject* placed = object ? m_model->placedOf(*object) : nullptr;
    if (!placed) return;
    const int c = composition::traitsOf(placed->kind).category;
    if (!m_model->canAdd(c)) {
        if (placed->kind == composition::ObjectKind::Avatar) infoWindow().avatarLimit(m_model->limitOf(c));
        else infoWindow().itemLimit(m_model->limitOf(c));
        return;
    }
    sounds().playClick();
    if (Node* copy = m_model->duplicate(*object, kDuplicateOffset)) {
        // A copy of an object at the edge stays where it shows, as a let-go object does.
        const Vec2 kept = keptInScene(*copy);
        if (kept != copy->position2()) m_model->moveTo(*copy, kept);
        // The copy is the one selected, so that another tap makes one more beside it.
        selectWithMenu(*copy);
    }
    recordStep();
}

void SceneController::selectWithMenu(Node& object) {
    if (m_selectedOutline && m_selectedAlive) m_selectedOutline->setActive(false);
    m_selected = &object;
    m_selectedAlive = object.aliveToken();
    m_selectedOutline = object.find("Image_Line");
    if (m_selectedOutline) {
        m_selectedOutline->setSize(object.size());
        m_selectedOutline->setActive(true);
    }
    placeSideMenu(object);
    m_view.GO_SideMenu->setActive(true);
}

// ---- Sizing and turning ----

bool SceneController::sceneTouchable() const {
    if (m_menu == Menu::Open || m_drags->sceneCovered()) return false;
    for (std::size_t w = 0; w < core::kWindowCount; ++w)
        if (m_global->windowOpen(static_cast<core::Window>(w))) return false;
    return true;
}

Node* SceneController::objectUnder(Vec2 canvas) {
    // Only where the scene itself is in front: not through the bar, a button or the side menu.
    Node* front = engine().pick(canvas);
    if (!front || !front->isDescendantOf(*m_view.GO_Canvas)) return nullptr;
    return m_drags->objectAt(canvas);
}

void SceneController::takeTwoFingers() {
    const auto& gesture = engine().input().twoFingers();
    if (!gesture) return;
    if (gesture->began) {
        m_pinched = nullptr;
        m_pinchedAlive = {};
        // The object a finger holds already, else the one between the fingers.
        Node* object = heldObject();
        if (!object && sceneTouchable()) object = objectUnder(gesture->startCentre);
        const composition::PlacedObject* placed = object ? m_model->placedOf(*object) : nullptr;
        if (!placed) return;
        endWheel();
        if (!heldObject()) closeSideMenu();
        m_pinched = object;
        m_pinchedAlive = object->aliveToken();
        m_pinchStart = object->worldPosition();
        m_pinchStartScale = placed->scale;
        m_pinchStartTurn = placed->rotation;
        m_holdPinched = object == heldObject();
    }
    if (!m_pinchedAlive || !m_pinched) return;
    Node& object = *m_pinched;
    // The finger holding the object moved it already this frame; the two fingers say where.
    const SizedObject now = pinched({m_pinchStart, m_pinchStartScale, m_pinchStartTurn}, *gesture);
    object.setWorldPosition(now.at);
    const bool mirrored = object.scale().x < 0;
    object.setScale({mirrored ? -now.scale : now.scale, now.scale});
    object.setRotation(now.rotation);
    if (!gesture->ended) return;
    m_pinched = nullptr;
    m_pinchedAlive = {};
    keepPinch(object);
    // A finger still holding it lets go later: the place is kept then, with the rest as one step.
    if (&object == heldObject()) return;
    const Vec2 letGo = object.position2();
    const Vec2 kept = keptInScene(object);
    m_model->drop(object, kept);
    if (kept != letGo) springBack(object, letGo, kept);
    recordStep();
}

void SceneController::keepPinch(Node& object) {
    m_model->setSizeAndTurn(object, std::abs(object.scale().y), object.rotation());
}

void SceneController::takeWheel() {
    const engine::InputState& input = engine().input();
    if (input.scroll() != 0 && !heldObject() && !m_pinchedAlive && sceneTouchable()) {
        Node* object = objectUnder(input.pointerPosition());
        const composition::PlacedObject* placed = object ? m_model->placedOf(*object) : nullptr;
        if (placed) {
            if (object != m_wheeled) endWheel();
            const SizedObject now = wheeled({object->worldPosition(), placed->scale, placed->rotation}, input.scroll(),
                                            input.scrollShifted());
            m_model->setSizeAndTurn(*object, now.scale, now.rotation);
            m_wheeled = object;
            m_wheeledAlive = object->aliveToken();
            m_wheelRest = 0;
            if (m_view.GO_SideMenu->activeSelf() && selectedObject() == object) placeSideMenu(*object);
            return;
        }
    }
    if (!m_wheeled) return;
    m_wheelRest += engine().time().realDelta;
    if (m_wheelRest >= kWheelPauseSeconds) endWheel();
}

void SceneController::endWheel() {
    if (!m_wheeled) return;
    m_wheeled = nullptr;
    m_wheeledAlive = {};
    recordStep();
}

// ---- Undo and redo ----

void SceneController::onClickUndo() {
    sounds().playClick();
    undo();
}

void SceneController::onClickRedo() {
    sounds().playClick();
    redo();
}

bool SceneController::undo() {
    if (heldObject() || m_pinchedAlive) return false;
    // A turn of the wheel just made is a step of its own, and the first to go.
    endWheel();
    if (!m_history->undo()) return false;
    showStep();
    return true;
}

bool SceneController::redo() {
    if (heldObject() || m_pinchedAlive) return false;
    endWheel();
    if (!m_history->canRedo()) return false;
    const composition::Limits& limits = m_model->document().limits();
    if (const auto over = composition::kindOverLimit(m_history->next(), limits)) {
        if (*over == composition::ObjectKind::Avatar) infoWindow().avatarLimit(limits.avatars);
        else infoWindow().itemLimit(limits.items);
        return false;
    }
    m_history->redo();
    showStep();
    return true;
}

void SceneController::recordStep() {
    if (!m_history) return;
    // Another change ends the wheel's gesture: both are in this step.
    m_wheeled = nullptr;
    m_wheeledAlive = {};
    m_history->record(m_model->document());
    showHistoryButtons();
    noteDraft();
}

void SceneController::showStep() {
    // The side menu, the outline and the trash belonged to nodes the rebuild takes away.
    closeSideMenu();
    m_selected = m_selectedOutline = nullptr;
    m_selectedAlive = {};
    m_overTrash = false;
    m_pinched = m_wheeled = nullptr;
    m_pinchedAlive = m_wheeledAlive = {};
    // A step never changes an avatar's picture, and the history's steps share the stored
    // pictures, so the avatars shown now lend their textures to the rebuild: an undo over twenty
    // avatars does not decode twenty pictures again (bench/undo).
    std::vector<std::pair<std::shared_ptr<const std::string>, std::shared_ptr<platform::Texture>>> shown;
    const auto& objects = m_model->document().objects();
    const auto& nodes = m_model->shownNodes();
    for (std::size_t i = 0; i < objects.size() && i < nodes.size(); ++i)
        if (objects[i].kind == composition::ObjectKind::Avatar && objects[i].picture)
            if (auto* image = nodes[i]->get<engine::Image>())
                if (auto texture = image->texture()) shown.emplace_back(objects[i].picture, std::move(texture));
    composition::SceneComposer::Options options;
    options.madeAhead = [&shown](const std::string& stored) -> std::shared_ptr<platform::Texture> {
        for (const auto& [text, texture] : shown)
            if (text.get() == &stored) return texture;
        for (const auto& [text, texture] : shown)
            if (*text == stored) return texture;
        return nullptr;
    };
    composition::SceneComposer(engine(), *m_model, std::move(options)).compose(m_history->current());
    markChosenBackdrop();
    showHistoryButtons();
    noteDraft();
}

void SceneController::showHistoryButtons() {
    for (const auto& [button, on] : {std::pair{m_view.GO_ButtonUndo, m_history->canUndo()},
                                     std::pair{m_view.GO_ButtonRedo, m_history->canRedo()}}) {
        if (auto* b = button->get<engine::Button>()) b->setInteractable(on);
        const Color tint = on ? Color::white() : kGreyedOut;
        if (auto* img = button->get<engine::Image>()) img->setColor(tint);
        for (std::size_t k = 0; k < button->childCount(); ++k)
            if (auto* img = button->child(k).get<engine::Image>()) img->setColor(tint);
    }
}

void SceneController::takeShortcuts() {
    // Only over the scene itself: a window or the menu in front, or a field being typed in,
    // has the keys.
    if (m_menu == Menu::Open || engine().platform().input().textInputActive()) return;
    for (std::size_t w = 0; w < core::kWindowCount; ++w)
        if (m_global->windowOpen(static_cast<core::Window>(w))) return;
    const engine::InputState& input = engine().input();
    if (input.shortcutPressed("CTRL+Z")) onClickUndo();
    else if (input.shortcutPressed("CTRL+SHIFT+Z") || input.shortcutPressed("CTRL+Y")) onClickRedo();
}

} // namespace bb::scene
