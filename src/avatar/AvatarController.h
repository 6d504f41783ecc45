#pragma once
// The avatar editor screen ("05.Avatar"): category tabs over one part grid per category, a
// colour window with nine tabs over seven colour grids, the layer, remove and mirror buttons,
// the pull-down menu, and the way back to the scene maker through the save question. The
// figure itself is dressed by AvatarAssembly; saving composes it alone, once, and draws that over
// black and over white to get its picture.
#include "avatar/AvatarAssembly.h"
#include "base/Picture.h"
#include "core/records/Records.h"
#include "engine/Controller.h"
#include "widgets/GridOwners.h"

#include <array>
#include <memory>
#include <string>

namespace bb {

namespace core {
class Singleton;
class SoundsController;
class WindowController;
} // namespace core
class ScrollerController;
class AInfoController;
namespace tutorial {
class ATutorialController;
} // namespace tutorial
namespace windows {
class SettingController;
class MoreAppsController;
} // namespace windows
template <typename R>
class RecordStore;

namespace engine {
class Image;
class ScrollView;
class Text;
} // namespace engine

class AvatarController : public engine::Controller, public AvatarGridOwner {
public:
    AvatarController();
    ~AvatarController() override;

    core::Singleton* S_Singleton = nullptr;
    core::SoundsController* SC_Sounds = nullptr;
    engine::Node* GO_MenuPanel = nullptr;
    engine::Node *GO_ButtonMirror = nullptr, *GO_ButtonLayer = nullptr, *GO_ButtonDelete = nullptr;
    engine::Node* GO_LayerState = nullptr;  // the layer button's badge: in front or behind
    engine::Node* GO_SubMenu = nullptr;
    engine::Node *GO_ButtonDebug = nullptr, *GO_Debug = nullptr;
    engine::Node* GO_Avatar = nullptr;
    windows::SettingController* GO_WindowSetting = nullptr;
    tutorial::ATutorialController* GO_WindowTutorial = nullptr;
    windows::MoreAppsController* GO_WindowMoreApps = nullptr;
    AInfoController* GO_WindowInfo = nullptr;
    engine::Text *Txt_Init = nullptr, *Txt_Settings = nullptr, *Txt_Tutorial = nullptr, *Txt_MoreApps = nullptr,
                 *Txt_Exit = nullptr;
    engine::Node* GO_DebugObject = nullptr;
    engine::Text *Txt_DebugX = nullptr, *Txt_DebugY = nullptr, *Txt_DebugCode = nullptr;
    engine::Node* GO_WindowColor = nullptr;
    engine::Node* GO_ButtonColor = nullptr;
    /// The seven colour grids, in the order skin, eye, odd eye, hair, hair tint, pose, pose T.
    std::array<ScrollerController*, 7> GO_CategoryColor{};
    engine::ScrollView* SR_Color = nullptr;
    /// The nine colour tabs, in the order skin, eye, odd eye, hair, hair tint, pose, pose S, pose T, hat.
    std::array<engine::Image*, 9> Img_ColorTab{};
    int iColorTab = 0;
    std::array<engine::Image*, avatar::kItemCategoryCount> Img_Category{};
    std::array<ScrollerController*, avatar::kItemCategoryCount> GO_Category{};
    Vec2 V_AvatarPosition{0, 90};
    Vec2 V_AvatarMirror{1, 1};
    bool bMenu = false;
    bool bColorToggle = false;

    // The record.
    ASaveData ASD_Data;
    int iEditIndex = -1;

    // Buttons.
    void OnClickCategory(int iClickedCategory);
    void OnClickColor();
    void OnClickColorTab(int iFlag);
    void OnClickLayer();
    void OnClickDelete();
    void OnClickMirror();
    void OnClickMenu();
    void OnClickInit();
    void OnClickSetting();
    void OnClickTutorial();
    void OnClickMoreApps();
    void OnClickExit();
    void OnClickScene();
    void OnClickDebug();
    void OnClickAdjustPosition(int iFlag);

    // The grids.
    void OnClickItem(int iClickedIndex) override;
    void OnClickColorItem(int iClickedIndex) override;

    // The message window, when its closing animation has ended.
    void Init();
    void Exit();
    void GoScene();

    // Saving and loading.
    void LoadAvatar();
    void SaveData();
    /// The figure alone, composed once and drawn over black then white, turned into its cropped
    /// transparent picture.
    /// `pRect` is the window rectangle to read (x, y, width, height; rows from the bottom).
    Picture Capture(const RectI& pRect);

    /// The figure and what dresses it (exposed for tests and the benchmark).
    avatar::AvatarAssembly& assembly() { return *m_assembly; }
    /// The category shown.
    int currentCategory() const { return m_assembly ? m_assembly->iCurrentCategory : 0; }
    bool mirrored() const { return m_assembly && m_assembly->bMirror; }
    /// Saves in progress (between the tap and the end of its frame).
    bool saving() const { return m_pendingSaves > 0; }
    /// True when the avatar on screen came from its file, so leaving unsaved keeps that file.
    bool editsSavedAvatar() const { return !m_savesNew; }
    /// The last save's outcome: empty when it worked.
    const std::string& lastSaveError() const { return m_lastSaveError; }

    void bind() override;
    void start() override;
    void update() override;

private:
    void SelectedItem();
    void SelectedColor();
    void ScrollReset(engine::ScrollView& SR_Contents, int iFlag);
    engine::Routine CreateAvatarImage();
    engine::Routine ScrollResetRoutine(engine::ScrollView* SR_Contents, int iFlag);
    void closeMenu();
    /// A menu entry that opens one of the screen's windows.
    void openFromMenu(core::WindowController& window);
    void showColorGrid(int tab);
    void setButtonPicture(engine::Node* button, int number);
    void setTabPicture(int category, bool selected);
    void updateCategoryButtons(int category);
    void showLayerState();
    /// The layer switch of a category (0, 7, 11, 13), or null.
    int* layerFlag(int category);
    void clearDebugTexts();
    void showDebug(int index);
    int& colorIndexOfTab(int tab);
    void applyColorOfTab(int tab);
    ScrollerController& colorGridOfTab(int tab);
    RecordStore<ASaveData> avatarStore() const;

    std::unique_ptr<avatar::AvatarAssembly> m_assembly;
    engine::Node* m_stage = nullptr;
    bool m_leaving = false;
    int m_pendingSaves = 0;
    // True until the avatar has a file of its own: a new avatar is written with writeNew, which
    // never replaces an existing file, and edits its own file from then on.
    bool m_savesNew = true;
    std::string m_lastSaveError;
};

} // namespace bb
