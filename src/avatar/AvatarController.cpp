#include "avatar/AvatarController.h"

#include "avatar/AInfoController.h"
#include "avatar/AvatarCapture.h"
#include "base/Log.h"
#include "core/Texts.h"
#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "core/records/RecordStore.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "tutorial/ATutorialController.h"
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
using tutorial::ATutorialController;

using engine::Node;

namespace {

constexpr float kColorLift = 140;
constexpr float kScrollResetSeconds = 0.2f;

/// The colour tabs' grids (seven grids serve nine tabs: the pose S and pose T colours share one
/// palette, and so do the pose and the hat).
constexpr int kGridOfTab[9] = {0, 1, 2, 3, 4, 5, 6, 6, 5};
constexpr const char* kColorGridNames[7] = {
    "GO_CategoryColorSkin", "GO_CategoryColorEye",  "GO_CategoryColorEyeOdd", "GO_CategoryColorHair",
    "GO_CategoryColorHairT", "GO_CategoryColorPose", "GO_CategoryColorPoseT",
};
constexpr const char* kColorTabNames[9] = {
    "Img_ColorSkinTab", "Img_ColorEyeTab",   "Img_ColorEyeOddTab",  "Img_ColorHairTab", "Img_ColorHairTTab",
    "Img_ColorPoseTab", "Img_ColorPoseSTab", "Img_ColorPoseTTab", "Img_ColorHatTab",
};

std::string numbered(int number) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "SA_UI/%03d", number);
    return buf;
}

std::string formatFloat(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

} // namespace

AvatarController::AvatarController() = default;
AvatarController::~AvatarController() = default;

void AvatarController::bind() {
    SC_Sounds = &controller<SoundsController>("GO_Sounds");
    GO_MenuPanel = &find("GO_MenuPanel");
    GO_ButtonMirror = &find("GO_ButtonMirror");
    GO_ButtonLayer = &find("GO_ButtonLayer");
    GO_LayerState = findOptional("GO_ButtonLayer_State");
    GO_ButtonDelete = &find("GO_ButtonDelete");
    GO_SubMenu = &find("GO_SubMenu");
    GO_ButtonDebug = &find("GO_ButtonDebug");
    GO_Debug = &find("GO_Debug");
    GO_Avatar = &find("GO_Avatar");
    GO_WindowSetting = &controller<SettingController>("GO_WindowSetting");
    GO_WindowTutorial = &controller<ATutorialController>("GO_WindowTutorial");
    GO_WindowMoreApps = &controller<MoreAppsController>("GO_WindowMoreApps");
    GO_WindowInfo = &controller<AInfoController>("GO_WindowInfo");
    GO_WindowInfo->AC_Controller = this;
    auto text = [this](const char* name) {
        auto* t = find(name).get<engine::Text>();
        if (!t) throw engine::BindError(std::string("avatar editor: ") + name + " has no text");
        return t;
    };
    Txt_Init = text("Txt_Init");
    Txt_Settings = text("Txt_Settings");
    Txt_Tutorial = text("Txt_Tutorial");
    Txt_MoreApps = text("Txt_MoreApps");
    Txt_Exit = text("Txt_Exit");
    Txt_DebugX = text("Txt_DebugX");
    Txt_DebugY = text("Txt_DebugY");
    Txt_DebugCode = text("Txt_DebugCode");
    GO_WindowColor = &find("GO_WindowColor");
    GO_ButtonColor = &find("GO_ButtonColor");
    auto image = [this](const std::string& name) {
        auto* i = find(name).get<engine::Image>();
        if (!i) throw engine::BindError("avatar editor: " + name + " has no picture");
        return i;
    };
    for (int c = 0; c < avatar::kItemCategoryCount; ++c) {
        Img_Category[c] = image("Img_Category" + std::to_string(c));
        auto& grid = controller<ScrollerController>("GO_Category" + std::to_string(c));
        grid.AC_Controller = this;
        grid.iFlag = 1;
        grid.sCategory = avatar::categoryLetter(c);
        GO_Category[c] = &grid;
    }
    for (int g = 0; g < 7; ++g) {
        auto& grid = controller<ScrollerController>(kColorGridNames[g]);
        grid.AC_Controller = this;
        grid.iFlag = 2;
        grid.sCategory = avatar::categoryLetter(avatar::kItemCategoryCount + g);
        GO_CategoryColor[g] = &grid;
    }
    for (int t = 0; t < 9; ++t) Img_ColorTab[t] = image(kColorTabNames[t]);

    handleInt("OnClickCategory", [this](int c) { OnClickCategory(c); });
    handle("OnClickColor", [this] { OnClickColor(); });
    handleInt("OnClickColorTab", [this](int t) { OnClickColorTab(t); });
    handle("OnClickLayer", [this] { OnClickLayer(); });
    handle("OnClickDelete", [this] { OnClickDelete(); });
    handle("OnClickMirror", [this] { OnClickMirror(); });
    handle("OnClickMenu", [this] { OnClickMenu(); });
    handle("OnClickInit", [this] { OnClickInit(); });
    handle("OnClickSetting", [this] { OnClickSetting(); });
    handle("OnClickTutorial", [this] { OnClickTutorial(); });
    handle("OnClickMoreApps", [this] { OnClickMoreApps(); });
    handle("OnClickExit", [this] { OnClickExit(); });
    handle("OnClickScene", [this] { OnClickScene(); });
    handle("OnClickDebug", [this] { OnClickDebug(); });
    handleInt("OnClickAdjustPosition", [this](int f) { OnClickAdjustPosition(f); });
}

void AvatarController::start() {
    auto& platform = engine().platform();
    platform.device().setKeepAwake(true);
    // Half a centimetre before a press becomes a drag: a child's tap on a grid button wobbles.
    platform.input().setDragThreshold(std::trunc(platform.input().dpi() * 0.5f / 2.54f));

    S_Singleton = Singleton::instance;
    S_Singleton->playMusic();

    for (Node* n : {&GO_WindowSetting->node(), &GO_WindowTutorial->node(), &GO_WindowMoreApps->node(),
                    &GO_WindowInfo->node(), GO_WindowColor, GO_MenuPanel, GO_SubMenu, GO_Debug})
        n->setActive(false);

    auto catalogues = avatar::loadAvatarCatalogues(engine().assets());
    if (!catalogues) {
        // Without its catalogues the editor can show nothing to wear; it stays usable (menu,
        // leaving) with an empty figure rather than closing on the child.
        log::error("avatar editor: " + catalogues.error().message);
        catalogues = std::vector<AvatarData>(avatar::kCategoryCount);
    }
    m_assembly = std::make_unique<avatar::AvatarAssembly>(engine().assets(), std::move(*catalogues));
    m_assembly->C_Color = Color{0, 0, 0, 0};
    m_assembly->build(*GO_Avatar);
    m_assembly->onColorIndicesChanged = [this] { SelectedColor(); };

    V_AvatarPosition = {0, 90};
    V_AvatarMirror = {1, 1};
    GO_Avatar->setPosition(Vec3{V_AvatarPosition.x, V_AvatarPosition.y, 0});

    if (S_Singleton->tutorialPending(core::Book::Avatar)) {
        S_Singleton->setTutorialPending(core::Book::Avatar, false);
        GO_WindowTutorial->open();
    }
    GO_ButtonDebug->setActive(S_Singleton->debug());

    // The first look: category 0 and the skin colours.
    for (int c = 0; c < avatar::kItemCategoryCount; ++c) {
        setTabPicture(c, c == 0);
        GO_Category[c]->node().setActive(c == 0);
    }
    updateCategoryButtons(0);
    showColorGrid(0);
    setButtonPicture(GO_ButtonMirror, 45);

    ASD_Data = ASaveData{};
    m_assembly->wearStartingParts();
    LoadAvatar();
    showLayerState();
    SelectedItem();
}

void AvatarController::update() {
    if (bMenu && engine().input().backPressed()) OnClickMenu();
}

// ---- Looks of the buttons ----

void AvatarController::setButtonPicture(Node* button, int number) {
    if (auto* img = button->get<engine::Image>()) img->setPicture(numbered(number));
}

void AvatarController::setTabPicture(int category, bool selected) {
    Img_Category[category]->setPicture(numbered(2 * category + (selected ? 1 : 0)));
}

void AvatarController::updateCategoryButtons(int category) {
    const auto info = avatar::categoryInfo(category);
    setButtonPicture(GO_ButtonDelete, info.removable ? 52 : 51);
    setButtonPicture(GO_ButtonLayer, info.hasLayerSwitch ? 50 : 49);
    showLayerState();
}

void AvatarController::showLayerState() {
    // The button's picture says only whether the category has a switch; the badge says where the
    // part is drawn now, so a tap visibly changes something even when the part is small.
    if (!GO_LayerState) return;
    const int* flag = layerFlag(m_assembly->iCurrentCategory);
    if (engine::Node* badge = GO_LayerState->parent()) badge->setActive(flag != nullptr);
    if (flag)
        if (auto* img = GO_LayerState->get<engine::Image>())
            img->setPicture(*flag == 1 ? "UI/Icon_LayerFront" : "UI/Icon_LayerBack");
}

int* AvatarController::layerFlag(int category) {
    auto& a = *m_assembly;
    switch (category) {
    case 0: return &a.iLayerEyebrow;
    case 7: return &a.iLayerHairAdd;
    case 11: return &a.iLayerEarring;
    case 13: return &a.iLayerGlass;
    default: return nullptr;
    }
}

void AvatarController::clearDebugTexts() {
    Txt_DebugX->setText("");
    Txt_DebugY->setText("");
    Txt_DebugCode->setText("");
}

void AvatarController::showDebug(int index) {
    if (!GO_DebugObject) return;
    if (index >= 0) Txt_DebugCode->setText(std::to_string(index) + "   " + avatar::AvatarAssembly::codeOf(*GO_DebugObject));
    Txt_DebugX->setText(formatFloat(GO_DebugObject->position().x));
    Txt_DebugY->setText(formatFloat(GO_DebugObject->position().y));
}

// ---- Categories and parts ----

void AvatarController::OnClickCategory(int c) {
    if (c < 0 || c >= avatar::kItemCategoryCount) return;
    SC_Sounds->playClick();
    auto& a = *m_assembly;
    if (c == a.iCurrentCategory) {
        ScrollReset(GO_Category[c]->scrollView(), 0);
        return;
    }
    setTabPicture(a.iCurrentCategory, false);
    GO_Category[a.iCurrentCategory]->node().setActive(false);
    a.iCurrentCategory = c;
    setTabPicture(c, true);
    GO_Category[c]->node().setActive(true);
    updateCategoryButtons(c);
    clearDebugTexts();
    SelectedItem();
}

void AvatarController::OnClickItem(int i) {
    SC_Sounds->playClick();
    auto& a = *m_assembly;
    Node& layer = a.baseLayer(a.iCurrentCategory);
    a.ApplyClothes(layer, i);
    GO_DebugObject = &layer;
    showDebug(i);
}

void AvatarController::SelectedItem() {
    auto& a = *m_assembly;
    const int c = a.iCurrentCategory;
    ScrollerController& grid = *GO_Category[c];
    Node& base = a.baseLayer(c);
    std::string code;
    if (c >= 8 && c <= 10) {
        code = avatar::AvatarAssembly::codeOf(base);
        if (!base.activeSelf() || code.empty() || code[0] != avatar::categoryLetter(c)[0]) {
            grid.OnClearSelected();
            return;
        }
    } else if (avatar::categoryInfo(c).removable) {
        if (!base.activeSelf()) {
            grid.OnClearSelected();
            return;
        }
        code = avatar::AvatarAssembly::codeOf(base);
    } else {
        code = avatar::AvatarAssembly::codeOf(base);
    }
    grid.OnCheckSelected(a.entryOf(c, code));
}

// ---- Colours ----

int& AvatarController::colorIndexOfTab(int tab) {
    auto& a = *m_assembly;
    switch (tab) {
    case 0: return a.iColorSkinIndex;
    case 1: return a.iColorEyeIndex;
    case 2: return a.iColorEyeOddIndex;
    case 3: return a.iColorHairIndex;
    case 4: return a.iColorHairTIndex;
    case 5: return a.iColorPoseIndex;
    case 6: return a.iColorPoseSIndex;
    case 7: return a.iColorPoseTIndex;
    default: return a.iColorHatIndex;
    }
}

void AvatarController::applyColorOfTab(int tab) {
    auto& a = *m_assembly;
    switch (tab) {
    case 0: a.ApplyColorSkin(); break;
    case 1: a.ApplyColorEye(0); break;
    case 2: a.ApplyColorEyeOdd(); break;
    case 3: a.ApplyColorHair(); break;
    case 4: a.ApplyColorHairT(); break;
    case 5: a.ApplyColorPose(); break;
    case 6: a.ApplyColorPoseS(); break;
    case 7: a.ApplyColorPoseT(); break;
    default: a.ApplyColorHat(); break;
    }
}

ScrollerController& AvatarController::colorGridOfTab(int tab) { return *GO_CategoryColor[kGridOfTab[tab]]; }

void AvatarController::showColorGrid(int tab) {
    const int shown = kGridOfTab[tab];
    for (int g = 0; g < 7; ++g) GO_CategoryColor[g]->node().setActive(g == shown);
    SR_Color = &GO_CategoryColor[shown]->scrollView();
    for (int t = 0; t < 9; ++t) Img_ColorTab[t]->setPicture(numbered(t == tab ? 66 : 65));
}

void AvatarController::OnClickColor() {
    SC_Sounds->playClick();
    bColorToggle = !bColorToggle;
    GO_WindowColor->setActive(bColorToggle);
    // A quick second tap must not leave the figure halfway: the move under way ends first.
    auto& tweens = engine().tweens();
    tweens.kill(*GO_Avatar, true);
    Vec3 to = GO_Avatar->position();
    to.y += bColorToggle ? kColorLift : -kColorLift;
    tweens.moveTo(*GO_Avatar, to, {.duration = 0.2f, .ease = engine::Ease::OutCirc});
    if (bColorToggle) SelectedColor();
}

void AvatarController::OnClickColorTab(int t) {
    if (t < 0 || t > 8) return;
    SC_Sounds->playClick();
    showColorGrid(t);
    if (t == iColorTab) ScrollReset(*SR_Color, 1);
    iColorTab = t;
    SelectedColor();
}

void AvatarController::OnClickColorItem(int i) {
    SC_Sounds->playClick();
    colorIndexOfTab(iColorTab) = i;
    applyColorOfTab(iColorTab);
}

void AvatarController::SelectedColor() {
    if (!bColorToggle) return;
    colorGridOfTab(iColorTab).OnCheckSelected(colorIndexOfTab(iColorTab));
}

// ---- Scrolling back ----

void AvatarController::ScrollReset(engine::ScrollView& SR_Contents, int iFlag) {
    startRoutine(ScrollResetRoutine(&SR_Contents, iFlag));
}

engine::Routine AvatarController::ScrollResetRoutine(engine::ScrollView* view, int iFlag) {
    // Both kinds of grid here scroll vertically and start at their top, so both go back to the
    // top; the flag only tells item grids from colour grids.
    (void)iFlag;
    view->stopMovement();
    const Vec2 start = view->normalizedPosition();
    const Vec2 target{0, 1};
    float t = 0;
    while (t < kScrollResetSeconds) {
        float k = std::clamp(t / kScrollResetSeconds, 0.0f, 1.0f);
        view->setNormalizedPosition(start + (target - start) * k);
        t += engine().time().delta;
        co_await engine::nextFrame();
    }
    view->setNormalizedPosition(target);
}

// ---- Layer, remove, mirror ----

void AvatarController::OnClickLayer() {
    auto& a = *m_assembly;
    int* flag = layerFlag(a.iCurrentCategory);
    if (!flag) return;
    SC_Sounds->playClick();
    *flag = *flag == 0 ? 1 : 0;
    a.AdjustLayer();
    showLayerState();
}

void AvatarController::OnClickDelete() {
    auto& a = *m_assembly;
    if (!avatar::categoryInfo(a.iCurrentCategory).removable) return;
    SC_Sounds->playDelete();
    a.baseLayer(a.iCurrentCategory).setActive(false);
    GO_Category[a.iCurrentCategory]->ClearSelected();
    clearDebugTexts();
}

void AvatarController::OnClickMirror() {
    SC_Sounds->playClick();
    auto& a = *m_assembly;
    a.setMirror(!a.bMirror);
    V_AvatarMirror.x = a.bMirror ? -1.0f : 1.0f;
    setButtonPicture(GO_ButtonMirror, a.bMirror ? 46 : 45);
}

// ---- The pull-down menu ----

void AvatarController::closeMenu() {
    GO_MenuPanel->setActive(false);
    GO_SubMenu->setActive(false);
    bMenu = false;
}

void AvatarController::OnClickMenu() {
    SC_Sounds->playClick();
    if (bMenu) {
        closeMenu();
        return;
    }
    const int language = S_Singleton->language();
    Txt_Init->setText(std::string(tr("menu.reset", language)));
    Txt_Settings->setText(std::string(tr("menu.setting", language)));
    Txt_Tutorial->setText(std::string(tr("menu.tutorial", language)));
    Txt_MoreApps->setText(std::string(tr("menu.moreGames", language)));
    Txt_Exit->setText(std::string(tr("menu.leaveGame", language)));
    GO_MenuPanel->setActive(true);
    GO_SubMenu->setActive(true);
    bMenu = true;
}

void AvatarController::OnClickInit() {
    closeMenu();
    GO_WindowInfo->Warning(core::Question::Reset);
}

void AvatarController::openFromMenu(WindowController& window) {
    closeMenu();
    SC_Sounds->playClick();
    window.open();
}

void AvatarController::OnClickSetting() { openFromMenu(*GO_WindowSetting); }
void AvatarController::OnClickTutorial() { openFromMenu(*GO_WindowTutorial); }
void AvatarController::OnClickMoreApps() { openFromMenu(*GO_WindowMoreApps); }

void AvatarController::OnClickExit() {
    closeMenu();
    GO_WindowInfo->Warning(core::Question::Leave);
}

// ---- Leaving ----

void AvatarController::OnClickScene() {
    SC_Sounds->playClick();
    GO_WindowInfo->GoScene();
}

void AvatarController::GoScene() {
    if (m_leaving) return;
    m_leaving = true;
    S_Singleton->goTo(core::Destination::Scene);
}

void AvatarController::Exit() {
    if (m_leaving) return;
    m_leaving = true;
    S_Singleton->goTo(core::Destination::Menu);
}

// ---- Reset ----

void AvatarController::Init() {
    auto& a = *m_assembly;
    bColorToggle = false;
    GO_WindowColor->setActive(false);
    showColorGrid(0);

    a.iColorPoseTIndex = 0;
    a.iColorHatIndex = 0;
    iColorTab = 0;
    a.iColorSkinIndex = 0;
    a.iColorEyeIndex = 0;
    a.iColorEyeOddIndex = -1;
    a.iColorHairIndex = 0;
    a.iColorHairTIndex = 0;
    a.iColorPoseIndex = 3;
    a.iColorPoseSIndex = 0;
    a.LoadColors(0);

    a.iLayerHairAdd = 1;
    a.iLayerEyebrow = 0;
    a.iLayerEarring = 0;
    a.iLayerGlass = 0;
    a.AdjustLayer();

    if (a.bMirror) {
        a.setMirror(false);
        V_AvatarMirror = {1, 1};
        setButtonPicture(GO_ButtonMirror, 45);
    }
    engine().tweens().kill(*GO_Avatar);
    GO_Avatar->setPosition(Vec3{V_AvatarPosition.x, V_AvatarPosition.y, 0});

    a.GO_HairAddBase->setActive(true);
    for (Node* n : {a.GO_MouthBase, a.GO_FaceAdorment, a.GO_Glass, a.GO_HatBase, a.GO_Earring}) n->setActive(false);

    GO_Category[a.iCurrentCategory]->node().setActive(false);
    setTabPicture(a.iCurrentCategory, false);
    setTabPicture(0, true);

    a.wearFirstEntries();
    // Only now is category 0 the current one (wearing the first entries walks through the
    // categories and ends there), so the remove and layer buttons and the layer badge take its
    // looks here; earlier, the badge would show the tab that was open before the reset.
    updateCategoryButtons(0);
    GO_Category[0]->node().setActive(true);
    clearDebugTexts();
    SelectedItem();
}

// ---- Debug panel ----

void AvatarController::OnClickDebug() { GO_Debug->setActive(!GO_Debug->activeSelf()); }

void AvatarController::OnClickAdjustPosition(int iFlag) {
    if (!GO_DebugObject) return;
    Vec3 p = GO_DebugObject->position();
    switch (iFlag) {
    case 0: p.x -= 1; break;
    case 1: p.x += 1; break;
    case 2: p.y += 1; break;
    case 3: p.y -= 1; break;
    default: return;
    }
    GO_DebugObject->setPosition(p);
    showDebug(-1);
}

// ---- Saving and loading ----

RecordStore<ASaveData> AvatarController::avatarStore() const {
    return RecordStore<ASaveData>(engine().platform().device().dataDir());
}

void AvatarController::LoadAvatar() {
    iEditIndex = S_Singleton->handOver().avatar;
    m_savesNew = true;
    if (iEditIndex < 0) return;
    RecordStore<ASaveData> avatars = avatarStore();
    if (!avatars.exists()) return;
    // No file at that number (normally the number after the last one): a new avatar.
    if (!avatars.has(iEditIndex)) return;
    Result<ASaveData> record = avatars.read(iEditIndex);
    if (!record) {
        // The child starts a fresh avatar; the unreadable file is set aside, not lost, and saving
        // fills the place again. When it cannot be set aside, saving takes the next free number.
        if (avatars.setAside(iEditIndex, record.error().message))
            log::error("avatar editor: avatar " + std::to_string(iEditIndex) + " cannot be read; a new avatar starts");
        else
            log::error("avatar editor: avatar " + std::to_string(iEditIndex) +
                       " cannot be read; a new avatar starts and will be saved under a free number");
        return;
    }
    m_savesNew = false;
    ASD_Data = std::move(*record);
    auto& a = *m_assembly;
    a.loadFrom(ASD_Data);
    V_AvatarMirror.x = a.bMirror ? -1.0f : 1.0f;
    setButtonPicture(GO_ButtonMirror, a.bMirror ? 46 : 45);
}

void AvatarController::SaveData() {
    // An editor opened without a number from the scene maker saves a new avatar after the last
    // one rather than a file named "-1".
    if (iEditIndex < 0) {
        iEditIndex = avatarStore().next();
        m_savesNew = true;
    }
    m_assembly->writeTo(ASD_Data);
    ++m_pendingSaves;
    startRoutine(CreateAvatarImage());
}

engine::Routine AvatarController::CreateAvatarImage() {
    co_await engine::endOfFrame();
    auto& renderer = engine().platform().renderer();
    Picture picture = Capture(RectI{0, 0, renderer.outputWidth(), renderer.outputHeight()});
    std::string error;
    if (picture.empty()) {
        error = "the figure could not be drawn";
    } else if (auto png = avatar::encodeAvatarPicture(picture); !png) {
        error = png.error().message;
    } else {
        ASD_Data.SAvatarImage = std::move(*png);
        RecordStore<ASaveData> avatars = avatarStore();
        if (m_savesNew) {
            if (auto written = avatars.writeNew(iEditIndex, ASD_Data); !written) {
                error = written.error().message;
            } else {
                iEditIndex = *written;
                m_savesNew = false;
            }
        } else if (auto written = avatars.write(iEditIndex, ASD_Data); !written) {
            error = written.error().message;
        }
    }
    --m_pendingSaves;
    m_lastSaveError = error;
    if (!error.empty()) {
        log::error("avatar editor: the avatar could not be saved: " + error);
        GO_WindowInfo->ReportSaveFailed();
    } else {
        engine().platform().log().add("avatar saved " + std::to_string(iEditIndex));
    }
}

Picture AvatarController::Capture(const RectI& pRect) {
    // Only the figure is drawn (the controls, windows and backdrop are not under GO_Avatar), and
    // only the part of the window it covers: everything else would come out transparent anyway.
    // The rectangle counts rows from the bottom; the window's pixels count them from the top.
    const int windowHeight = engine().platform().renderer().outputHeight();
    RectI area{pRect.x, windowHeight - pRect.y - pRect.h, pRect.w, pRect.h};
    auto bounds = engine().drawnBounds(*GO_Avatar);
    if (!bounds) return {};
    const int x0 = std::max(area.x, bounds->x), y0 = std::max(area.y, bounds->y);
    const int x1 = std::min(area.x + area.w, bounds->x + bounds->w), y1 = std::min(area.y + area.h, bounds->y + bounds->h);
    if (x1 <= x0 || y1 <= y0) return {};
    // The figure's layers are composed once; that one picture is then drawn over black and over
    // white, and the difference gives each pixel's alpha.
    auto figure = engine().composeSubtree(*GO_Avatar, RectI{x0, y0, x1 - x0, y1 - y0});
    if (!figure) return {};
    Picture overBlack = engine().renderOver(*figure, Color{0, 0, 0, 1});
    Picture overWhite = engine().renderOver(*figure, Color{1, 1, 1, 1});
    if (overBlack.empty() || overWhite.empty()) return {};
    return avatar::cropToVisible(avatar::recoverTransparency(overBlack, overWhite)).picture;
}

} // namespace bb
