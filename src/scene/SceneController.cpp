#include "scene/SceneController.h"

#include "base/Log.h"
#include "capture/SceneCapture.h"
#include "composition/SceneObject.h"
#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "core/WindowController.h"
#include "core/records/RecordStore.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/PointerHandler.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "scene/DragDropController.h"
#include "scene/SInfoController.h"
#include "scene/Trash.h"
#include "widgets/ScrollerController.h"
#include "windows/MoreAppsController.h"
#include "windows/SettingController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bb {

using core::Singleton;
using core::SoundsController;
using core::WindowController;
using core::tr;
using windows::SettingController;
using windows::MoreAppsController;

using engine::Node;
using namespace scene;

namespace {

constexpr float kBarMove = 300;
constexpr float kBarSeconds = 0.3f;
constexpr float kScrollResetSeconds = 0.2f;
/// The side menu keeps this far from the screen's edge (canvas units).
constexpr float kSideMenuMargin = 20;
/// The bottom bar's height and the top corner buttons' room, which the side menu keeps clear of.
constexpr float kSideMenuAboveBar = 680;
constexpr float kSideMenuBelowTop = 180;

std::string numbered(int number) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "SA_UI/%03d", number);
    return buf;
}

/// What the delete-all question of a category of objects is about.
DeleteAll deleteQuestionOf(int category) {
    switch (category) {
    case kEtc: return DeleteAll::Items;
    case kPet: return DeleteAll::Animals;
    case kCartoon: return DeleteAll::Effects;
    case kSpeechBubble: return DeleteAll::Bubbles;
    case kFont: return DeleteAll::Letters;
    default: return DeleteAll::Avatars;
    }
}

} // namespace

SceneController::SceneController() = default;
SceneController::~SceneController() = default;

// ---- Binding and start ----

void SceneController::bind() {
    SC_Sounds = &controller<SoundsController>("GO_Sounds");
    GO_WindowInfo = &controller<SInfoController>("GO_WindowInfo");
    GO_WindowInfo->SC_Controller = this;
    GO_WindowSetting = &controller<SettingController>("GO_WindowSetting");
    GO_WindowMoreApps = &controller<MoreAppsController>("GO_WindowMoreApps");
    if (Node* n = findOptional("GO_WindowTutorial")) GO_WindowTutorial = n->get<WindowController>();
    if (Node* n = findOptional("GO_SaveLoad")) GO_SaveLoad = n->get<WindowController>();
    // The window finds the editor itself (as its SaveLoadOwner); its confirmed questions come back here.
    if (auto* actions = dynamic_cast<SceneStorageActions*>(GO_SaveLoad)) GO_WindowInfo->SL_Controller = actions;
    T_Trash = &controller<Trash>("GO_TrashArea");
    T_Trash->SC_Controller = this;
    GO_TrashArea = &T_Trash->node();

    auto text = [this](const char* name) {
        auto* t = find(name).get<engine::Text>();
        if (!t) throw engine::BindError(std::string("scene editor: ") + name + " has no text");
        return t;
    };
    Txt_Init = text("Txt_Init");
    Txt_SaveLoad = text("Txt_SaveLoad");
    Txt_Settings = text("Txt_Settings");
    Txt_Tutorial = text("Txt_Tutorial");
    Txt_MoreApps = text("Txt_MoreApps");
    Txt_Exit = text("Txt_Exit");
    GO_MenuPanel = &find("GO_MenuPanel");
    GO_SubMenu = &find("GO_SubMenu");
    GO_ButtonMenu = &find("GO_ButtonMenu");
    GO_ButtonFullScreen = &find("GO_ButtonFullScreen");
    GO_ButtonDelete = &find("GO_ButtonDelete");
    GO_ButtonStudio = &find("GO_ButtonStudio");
    GO_ButtonToggle = &find("GO_ButtonToggle");
    GO_MenuCategory = &find("GO_MenuCategory");
    GO_Category_Items = &find("GO_Category_Items");
    GO_SideMenu = &find("GO_SideMenu");
    GO_ButtonFullScreenCancel = &find("GO_ButtonFullScreenCancel");
    GO_ButtonPicture = &find("GO_ButtonPicture");
    GO_ButtonShare = &find("GO_ButtonShare");
    GO_ButtonMovie = &find("GO_ButtonMovie");
    GO_Canvas = &find("GO_Canvas");
    m_captureNodes.buttons = {GO_ButtonPicture, GO_ButtonMovie, GO_ButtonShare};
    m_captureNodes.cancelButton = GO_ButtonFullScreenCancel;
    m_captureNodes.flash = findOptional("GO_Flash");
    m_captureNodes.recordingBackground = findOptional("GO_RecordingBackground");
    m_captureNodes.recording = findOptional("GO_Recording");
    m_captureNodes.recordingText = findOptional("Txt_Recording");
    m_captureNodes.progressText = findOptional("Txt_Progress");

    for (int k = 0; k < kCategoryCount; ++k) {
        GO_Category[k] = &find("GO_Category" + std::to_string(k));
        auto* tab = find("Img_Category" + std::to_string(k)).get<engine::Image>();
        if (!tab) throw engine::BindError("scene editor: Img_Category" + std::to_string(k) + " has no picture");
        Img_Category[k] = tab;
        if (k == kAvatar) continue;
        auto* grid = GO_Category[k]->get<ScrollerController>();
        if (!grid) throw engine::BindError("scene editor: GO_Category" + std::to_string(k) + " has no grid");
        grid->SC_Controller = this;
        grid->iFlag = 0;
        grid->sCategory = std::string(1, categoryLetter(k));
        SC_Grid[k] = grid;
    }
    // The avatar strip is a controller of its own somewhere in panel 0.
    GO_Category[kAvatar]->visit([this](Node& n) {
        for (std::size_t i = 0; i < n.componentCount() && !AS_Strip; ++i)
            AS_Strip = dynamic_cast<AvatarStrip*>(&n.component(i));
    });
    if (AS_Strip) AS_Strip->SetOwner(*this);

    handle("OnClickMenu", [this] { OnClickMenu(); });
    handle("OnClickInit", [this] { OnClickInit(); });
    handle("OnClickSaveLoad", [this] { OnClickSaveLoad(); });
    handle("OnClickSetting", [this] { OnClickSetting(); });
    handle("OnClickTutorial", [this] { OnClickTutorial(); });
    handle("OnClickMoreApps", [this] { OnClickMoreApps(); });
    handle("OnClickExit", [this] { OnClickExit(); });
    handle("OnClickToggleMenu", [this] { OnClickToggleMenu(); });
    handleInt("OnClickCategory", [this](int k) { OnClickCategory(k); });
    handle("OnClickDelete", [this] { OnClickDelete(); });
    handle("OnClickFullScreen", [this] { OnClickFullScreen(); });
    handle("OnClickFullScreenCancel", [this] { OnClickFullScreenCancel(); });
    handle("OnClickStudio", [this] { OnClickStudio(); });
    handle("OnClickPicture", [this] { OnClickPicture(); });
    handle("OnClickMovie", [this] { OnClickMovie(); });
    handle("OnClickShare", [this] { OnClickShare(); });
    handle("OnClickLayerUp", [this] { OnClickLayerUp(); });
    handle("OnClickLayerDown", [this] { OnClickLayerDown(); });
    handle("OnClickMirror", [this] { OnClickMirror(); });
}

void SceneController::start() {
    auto& platform = engine().platform();
    platform.device().setKeepAwake(true);
    // Half a centimetre before a press becomes a drag, so a child's tap on an object stays a tap.
    platform.input().setDragThreshold(std::trunc(platform.input().dpi() * 0.5f / 2.54f));

    S_Singleton = Singleton::instance;
    S_Singleton->playMusic();

    for (Node* n : {GO_TrashArea, GO_ButtonFullScreenCancel, &GO_WindowSetting->node(), &GO_WindowMoreApps->node(),
                    &GO_WindowInfo->node(), GO_MenuPanel, GO_SubMenu, GO_SideMenu, GO_ButtonPicture, GO_ButtonShare,
                    GO_ButtonMovie})
        n->setActive(false);
    for (Node* n : {m_captureNodes.flash, m_captureNodes.recordingBackground, m_captureNodes.recording})
        if (n) n->setActive(false);
    if (GO_WindowTutorial) GO_WindowTutorial->node().setActive(false);
    if (GO_SaveLoad) GO_SaveLoad->node().setActive(false);

    auto catalogues = loadSceneCatalogues(engine().assets());
    if (!catalogues) {
        // Without its catalogues the editor offers nothing to add; it stays usable (avatars,
        // menu, leaving) rather than closing on the child.
        log::error("scene editor: " + catalogues.error().message);
        catalogues = SceneCatalogues{};
    }
    SceneModel::Containers containers{&find("GO_CanvasBackground"), &find("GO_Background"), &find("GO_Scene"),
                                      &find("GO_Cartoon"),          &find("GO_Font"),       &find("GO_Drag"),
                                      &find("GO_CanvasSurround")};
    const composition::Limits limits{S_Singleton->maxAvatarCount(), S_Singleton->maxItemCount()};
    m_model = std::make_unique<SceneModel>(engine(), containers, std::move(*catalogues), limits);
    m_dd = std::make_unique<DragDropController>(*this, *T_Trash);
    DD = m_dd.get();
    m_model->attachPointerRelay = [this](Node& object) { attachRelay(object); };
    m_model->onPresetPressed = [this] { OnClickSideMenuOff(); };
    // A press on the bare background closes the side menu too, as one on a preset does, and so
    // does one on the room around the scene.
    for (Node* bare : {m_model->containers().GO_Background, m_model->containers().GO_CanvasSurround})
        bare->getOrAdd<engine::PointerHandler>().down = [this](engine::PointerData&) { OnClickSideMenuOff(); };

    if (GO_WindowTutorial && S_Singleton->tutorialPending(core::Book::Scene)) {
        S_Singleton->setTutorialPending(core::Book::Scene, false);
        GO_WindowTutorial->open();
    }
    iSaveDataMax = S_Singleton->avatarSaveMax();

    iCurrentCategory = kAvatar;
    for (int k = 0; k < kCategoryCount; ++k) {
        setTabPicture(k, k == kAvatar);
        GO_Category[k]->setActive(k == kAvatar);
    }
    SR_Clothes = AS_Strip ? AS_Strip->ScrollView() : nullptr;
    setDeleteButton(kAvatar);
    setPicture(*GO_ButtonToggle, 98);
    m_model->ApplyBackground(0);
    if (AS_Strip) AS_Strip->LoadAvatarList();
    m_capture = std::make_unique<capture::SceneCapture>(*this, *this, m_captureNodes, SC_Sounds);
    m_capture->Start();
}

void SceneController::update() {
    // A bubble grows while the child types its words; the side menu moves with its edge, so that
    // it never stands over the grown bubble.
    if (GO_SideMenu->activeSelf() && GO_SideObject && m_sideAlive && GO_SideObject->size() != m_sidePlacedFor)
        placeSideMenu(*GO_SideObject);
    if (!engine().input().backPressed()) return;
    if (bMenu) {
        OnClickMenu();
        return;
    }
    if (bFullScreen && !capturing()) OnClickFullScreenCancel();
}

// ---- Looks ----

void SceneController::setPicture(Node& node, int number) {
    if (auto* img = node.get<engine::Image>()) img->setPicture(numbered(number));
}

void SceneController::setTabPicture(int k, bool chosen) { Img_Category[k]->setPicture(numbered(2 * k + 28 + (chosen ? 1 : 0))); }

void SceneController::setDeleteButton(int k) { setPicture(*GO_ButtonDelete, k == kPreset || k == kBackground ? 51 : 52); }

void SceneController::ShowButton(bool bFlag) {
    for (Node* n : {GO_ButtonFullScreen, GO_ButtonDelete, GO_ButtonMenu, GO_ButtonToggle, GO_ButtonStudio})
        n->setActive(bFlag);
}

void SceneController::showFullScreenButtons(bool on) {
    for (Node* n : {GO_ButtonPicture, GO_ButtonShare, GO_ButtonMovie}) n->setActive(on);
}

// ---- The main menu ----

void SceneController::closeMenu() {
    GO_MenuPanel->setActive(false);
    GO_SubMenu->setActive(false);
    bMenu = false;
}

void SceneController::OnClickMenu() {
    SC_Sounds->playClick();
    if (bMenu) {
        closeMenu();
        return;
    }
    Txt_Init->setText(std::string(tr("menu.reset")));
    Txt_SaveLoad->setText(std::string(tr("menu.saveLoad")));
    Txt_Settings->setText(std::string(tr("menu.setting")));
    Txt_Tutorial->setText(std::string(tr("menu.tutorial")));
    Txt_MoreApps->setText(std::string(tr("menu.moreGames")));
    Txt_Exit->setText(std::string(tr("menu.leaveGame")));
    GO_MenuPanel->setActive(true);
    GO_SubMenu->setActive(true);
    bMenu = true;
}

void SceneController::OnClickInit() {
    closeMenu();
    GO_WindowInfo->Warning(core::Question::Reset);
}

void SceneController::OnClickSaveLoad() {
    closeMenu();
    SC_Sounds->playClick();
    OnClickSideMenuOff();
    if (!GO_SaveLoad) {
        log::warn("scene editor: there is no save/load window on this screen yet");
        return;
    }
    GO_SaveLoad->open();
}

void SceneController::openFromMenu(WindowController& window) {
    closeMenu();
    SC_Sounds->playClick();
    window.open();
}

void SceneController::OnClickSetting() { openFromMenu(*GO_WindowSetting); }
void SceneController::OnClickMoreApps() { openFromMenu(*GO_WindowMoreApps); }

void SceneController::OnClickTutorial() {
    if (GO_WindowTutorial) {
        openFromMenu(*GO_WindowTutorial);
        return;
    }
    closeMenu();
    SC_Sounds->playClick();
}

void SceneController::OnClickExit() {
    closeMenu();
    GO_WindowInfo->Warning(core::Question::Leave);
}

// ---- Leaving ----

void SceneController::leave(core::Destination to) {
    if (m_leaving) return;
    m_leaving = true;
    S_Singleton->goTo(to);
}

void SceneController::Exit() { leave(core::Destination::Menu); }
void SceneController::GoStudio() { leave(core::Destination::Studio); }

void SceneController::AvatarAddEdit() {
    const int count = AS_Strip ? AS_Strip->AvatarCount() : RecordStore<ASaveData>(engine().platform().device().dataDir()).count();
    // Back from editing a saved avatar, the strip stands where it stood.
    if (S_Singleton->handOver().avatar != count && AS_Strip) S_Singleton->handOver().stripScroll = AS_Strip->NormalizedScrollX();
    leave(core::Destination::Avatar);
}

void SceneController::AvatarDelete() {
    if (AS_Strip) AS_Strip->AvatarDelete();
}

int SceneController::SceneCount() const {
    // What the save/load list accepts: a file that is not a sound scene is no scene to play.
    if (auto* storage = dynamic_cast<SceneStorageActions*>(GO_SaveLoad)) return storage->listedSceneCount();
    return static_cast<int>(RecordStore<SSaveData>(engine().platform().device().dataDir()).numbers().size());
}

void SceneController::OnClickStudio() {
    SC_Sounds->playClick();
    if (SceneCount() < 2) GO_WindowInfo->FailStudio();
    else GO_WindowInfo->GoStudio();
}

// ---- Reset ----

void SceneController::Init() {
    OnClickSideMenuOff();
    m_model->InitMultiItems();
    m_cascade.reset();
    GO_Category[iCurrentCategory]->setActive(false);
    setTabPicture(iCurrentCategory, false);
    iCurrentCategory = kAvatar;
    setTabPicture(kAvatar, true);
    GO_Category[kAvatar]->setActive(true);
    SR_Clothes = AS_Strip ? AS_Strip->ScrollView() : nullptr;
    m_model->ApplyBackground(0);
    setDeleteButton(kAvatar);
    if (iMenuClothes == 0) {
        iMenuClothes = 3;
        moveBar(kBarMove);
    }
}

// ---- The bottom bar ----

void SceneController::OnClickToggleMenu() {
    float distance = 0;
    int next = 0;
    if (iMenuClothes == 1) {
        distance = -kBarMove;
        next = 2;
    } else if (iMenuClothes == 0) {
        distance = kBarMove;
        next = 3;
    } else {
        return; // moving: the second tap is ignored, without a sound
    }
    SC_Sounds->playClick();
    iMenuClothes = next;
    moveBar(distance);
}

void SceneController::moveBar(float distance) {
    auto& tweens = engine().tweens();
    for (Node* n : {GO_ButtonMenu, GO_ButtonFullScreen, GO_ButtonStudio, GO_ButtonToggle, GO_ButtonDelete, GO_TrashArea,
                    GO_MenuCategory, GO_Category_Items}) {
        Vec3 from = n->position();
        Vec3 to = from;
        to.y += distance;
        engine::TweenSpec spec{.duration = kBarSeconds, .ease = engine::Ease::OutCirc};
        if (n == GO_MenuCategory) spec.onComplete = [this] { startRoutine(MenuMoveEnd()); };
        tweens.move(*n, from, to, std::move(spec));
    }
}

engine::Routine SceneController::MenuMoveEnd() {
    co_await engine::waitSeconds(0.2);
    if (iMenuClothes == 3) {
        iMenuClothes = 1;
        setPicture(*GO_ButtonToggle, 98);
    } else if (iMenuClothes == 2) {
        iMenuClothes = 0;
        setPicture(*GO_ButtonToggle, 99);
    }
}

// ---- Categories ----

void SceneController::OnClickCategory(int k) {
    if (k < 0 || k >= kCategoryCount) return;
    SC_Sounds->playClick();
    if (k == iCurrentCategory) {
        if (SR_Clothes) startRoutine(ScrollReset(SR_Clothes));
        return;
    }
    setTabPicture(iCurrentCategory, false);
    for (Node* panel : GO_Category) panel->setActive(false);
    iCurrentCategory = k;
    setTabPicture(k, true);
    GO_Category[k]->setActive(true);
    SR_Clothes = k == kAvatar ? (AS_Strip ? AS_Strip->ScrollView() : nullptr) : &SC_Grid[k]->scrollView();
    SelectedItem();
    setDeleteButton(k);
}

engine::Routine SceneController::ScrollReset(engine::ScrollView* view) {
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

void SceneController::SelectedItem() {
    const composition::SceneDocument& scene = m_model->document();
    if (iCurrentCategory == kBackground) {
        if (scene.background() == -1) SC_Grid[kBackground]->OnClearSelected();
        else SC_Grid[kBackground]->OnCheckSelected(scene.background());
    } else if (iCurrentCategory == kPreset) {
        if (scene.preset() == -1) SC_Grid[kPreset]->OnClearSelected();
        else SC_Grid[kPreset]->OnCheckSelected(scene.preset());
    }
}

// ---- Picking ----

void SceneController::OnClickPreset(int p) {
    SC_Sounds->playClick();
    m_model->ApplyPreset(p);
}

void SceneController::OnClickBackground(int i) {
    SC_Sounds->playClick();
    m_model->ApplyBackground(i);
}

void SceneController::OnClickItem(int i) {
    const int c = iCurrentCategory;
    if (c < kEtc || c >= kCategoryCount) return;
    if (!m_model->canAdd(c)) {
        GO_WindowInfo->LimitItemMaxcount(m_model->limitOf(c));
        return;
    }
    SC_Sounds->playClick();
    if (Node* placed = m_model->AddItem(c, i)) placeNewItem(*placed);
}

engine::CanvasRect SceneController::sceneInView() const {
    engine::CanvasRect view = GO_Canvas->worldRect();
    float bar = view.bottom;
    for (const Node* n : {GO_MenuCategory, GO_ButtonToggle})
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

void SceneController::keepInScene(Node& object) {
    const engine::CanvasRect scene = GO_Canvas->worldRect();
    const Vec2 at = object.worldPosition();
    const Vec2 kept{std::clamp(at.x, scene.left, scene.right()), std::clamp(at.y, scene.bottom, scene.top())};
    if (kept != at) object.setWorldPosition(kept);
}

Node* SceneController::PlaceAvatar(std::shared_ptr<engine::PictureEntry> picture, int width, int height, int slot,
                                   std::shared_ptr<const std::string> png) {
    if (!m_model->canAdd(kAvatar)) {
        GO_WindowInfo->LimitAvatarMaxcount(m_model->limitOf(kAvatar));
        return nullptr;
    }
    SC_Sounds->playClick();
    return &m_model->AddAvatar(std::move(picture), width, height, slot, std::move(png));
}

int SceneController::PlacedAvatarCount() const {
    return static_cast<int>(m_model->document().count(composition::ObjectKind::Avatar));
}
float SceneController::ThumbnailWidth(int w) const { return m_model->avatarSize(w, 0).x; }
float SceneController::ThumbnailHeight(int h) const { return m_model->avatarSize(0, h).y; }

// ---- Delete-all ----

void SceneController::OnClickDelete() {
    if (iCurrentCategory == kPreset || iCurrentCategory == kBackground) return;
    SC_Sounds->playDelete();
    GO_WindowInfo->DeleteAllItems(deleteQuestionOf(iCurrentCategory));
}

void SceneController::DeleteAllItems() {
    OnClickSideMenuOff();
    m_model->DeleteAllItems(iCurrentCategory);
}

// ---- Full-screen mode ----

void SceneController::OnClickFullScreen() {
    SC_Sounds->playClick();
    bFullScreen = true;
    closeMenu();
    showFullScreenButtons(true);
    ShowButton(false);
    OnClickSideMenuOff();
    GO_MenuCategory->setActive(false);
    GO_Category_Items->setActive(false);
    GO_ButtonFullScreenCancel->setActive(true);
}

void SceneController::OnClickFullScreenCancel() {
    if (!bFullScreen || capturing()) return;
    SC_Sounds->playClick();
    showFullScreenButtons(false);
    bFullScreen = false;
    GO_ButtonFullScreenCancel->setActive(false);
    ShowButton(true);
    GO_MenuCategory->setActive(true);
    GO_Category_Items->setActive(true);
}

// ---- Captures ----

void SceneController::OnClickPicture() { m_capture->OnClickPicture(); }
void SceneController::OnClickMovie() { m_capture->OnClickMovie(); }
void SceneController::OnClickShare() { m_capture->OnClickShare(); }

bool SceneController::capturing() const { return m_capture && m_capture->busy(); }

RectI SceneController::sceneArea() { return engine().pixelArea(*GO_Canvas); }
Picture SceneController::renderSceneCamera() { return engine().renderNode(*GO_Canvas, Color::black()); }

void SceneController::showCaptureMessage(capture::CaptureMessage message, const std::string& text,
                                         const std::string& folderLink) {
    switch (message) {
    case capture::CaptureMessage::PictureSaved: GO_WindowInfo->CompletePicture(text, folderLink); break;
    case capture::CaptureMessage::MovieSaved: GO_WindowInfo->CompleteMovie(text, folderLink); break;
    case capture::CaptureMessage::PermissionFailed: GO_WindowInfo->FailPermission(); break;
    case capture::CaptureMessage::SaveFailed: GO_WindowInfo->FailSave(text); break;
    }
}

// ---- The save/load window ----

void SceneController::saveLoadClosed() {
    S_Singleton->setWindowOpen(core::Window::SaveLoad, false);
    if (GO_SaveLoad) GO_SaveLoad->node().setActive(false);
}

void SceneController::SaveLoadExit() {
    ShowButton(true);
    GO_MenuCategory->setActive(true);
    GO_Category_Items->setActive(true);
}

// ---- Holding objects ----

void SceneController::attachRelay(Node& object) {
    DD->attach(object);
    if (auto* field = SceneObject::textFieldOf(object)) {
        engine::AliveToken alive = object.aliveToken();
        Node* bubble = &object;
        field->onEndEdit = [this, bubble, alive](const std::string& text) {
            if (!alive) return;
            DisableSpeechBubble(*bubble);
            // The words the child typed are the scene's once the typing ends.
            m_model->setBubbleText(*bubble, text);
        };
        // A full bubble answers more typing with the warning, as it shakes and its counter shows 0.
        field->onLimitReached = [this] { SC_Sounds->playWarning(); };
    }
}

void SceneController::DisableSpeechBubble(Node& bubble) {
    if (auto* field = SceneObject::textFieldOf(bubble)) field->setInteractable(false);
}

void SceneController::DragBegin(Node& object) {
    // In full-screen mode the bar stays away while an object is held and after it is let go.
    if (!bFullScreen) ShowButton(false);
    OnClickSideMenuOff();
    DisableSpeechBubble(object);
    object.setParent(*m_model->containers().GO_Drag);
    GO_MenuCategory->setActive(false);
    GO_TrashArea->setActive(true);
}

void SceneController::DragEnd(Node& object, int iMoveKind) {
    if (!bFullScreen) ShowButton(true);
    // Back in its layer at its place in the drawing order; where the finger let it go (kept in
    // the scene) is the object's new place.
    m_model->putBack(object);
    keepInScene(object);
    m_model->Drop(object, object.position2());

    if (GO_SideObjectLine && m_sideAlive) GO_SideObjectLine->setActive(false);
    GO_SideObject = &object;
    m_sideAlive = object.aliveToken();
    GO_SideObjectLine = object.find("Image_Line");
    if (GO_SideObjectLine) GO_SideObjectLine->setSize(object.size());

    if (bDelete) {
        SC_Sounds->playDelete();
        m_model->Remove(object);
        GO_SideObject = GO_SideObjectLine = nullptr;
        m_sideAlive = {};
        bDelete = false;
    } else if (iMoveKind != 0) {
        if (GO_SideObjectLine) GO_SideObjectLine->setActive(true);
        placeSideMenu(object);
        GO_SideMenu->setActive(true);
        if (iMoveKind == 2)
            if (auto* field = SceneObject::textFieldOf(object)) {
                field->setInteractable(true);
                field->focus();
            }
    }
    if (!bFullScreen) GO_MenuCategory->setActive(true);
    GO_TrashArea->setActive(false);
}

void SceneController::placeSideMenu(const Node& object) {
    // The menu stands at the screen's edge on the object's side, at the object's height, so it
    // is at hand without covering the middle of the scene. An object at that edge would be
    // hidden under it: then the menu stands just beside the object, on its inner side, or at
    // the other edge when there is no room there.
    m_sidePlacedFor = object.size();
    const engine::CanvasRect area = GO_SideMenu->parent()->worldRect();
    const engine::CanvasRect menu = GO_SideMenu->worldRect();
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
    const float lowest = area.bottom + menu.height / 2 + kSideMenuMargin + (bFullScreen ? 0.0f : kSideMenuAboveBar);
    const float highest = area.top() - menu.height / 2 - kSideMenuMargin - kSideMenuBelowTop;
    GO_SideMenu->setWorldPosition({x, std::clamp(at.y, std::min(lowest, highest), highest)});
}

void SceneController::OnClickSideMenuOff() {
    GO_SideMenu->setActive(false);
    if (GO_SideObjectLine && m_sideAlive) GO_SideObjectLine->setActive(false);
}

// ---- The side menu ----

void SceneController::OnClickLayerUp() {
    SC_Sounds->playClick();
    if (GO_SideObject && m_sideAlive) m_model->raise(*GO_SideObject);
}

void SceneController::OnClickLayerDown() {
    SC_Sounds->playClick();
    if (GO_SideObject && m_sideAlive) m_model->lower(*GO_SideObject);
}

void SceneController::OnClickMirror() {
    SC_Sounds->playClick();
    if (GO_SideObject && m_sideAlive) m_model->toggleMirror(*GO_SideObject);
}

} // namespace bb
