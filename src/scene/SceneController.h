#pragma once
// The scene editor screen ("04.Scene"): the scene being composed (SceneModel) above a bottom bar
// with eight category buttons over the avatar strip (category 0) and the item picker grids
// (presets, backgrounds, items, animals, cartoon effects, speech bubbles, letters); the main
// menu, the delete-all, full-screen, studio and collapse buttons; the side menu of the selected
// object (layer up, layer down, mirror); full-screen mode with its three capture buttons; and
// the message, settings, tutorial, more-apps and save/load windows.
#include "capture/CaptureHost.h"
#include "composition/SceneModel.h"
#include "core/Navigation.h"
#include "engine/Controller.h"
#include "engine/Node.h"
#include "scene/AvatarStrip.h"
#include "scene/ItemCascade.h"
#include "composition/SaveLoadOwner.h"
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
class SInfoController;
namespace windows {
class SettingController;
class MoreAppsController;
} // namespace windows
class DragDropController;
class Trash;

namespace capture {
class SceneCapture;
}

namespace engine {
class Image;
class ScrollView;
class Text;
} // namespace engine

class SceneController : public engine::Controller,
                        public SceneGridOwner,
                        public AvatarStripOwner,
                        public SaveLoadOwner,
                        public capture::CaptureHost {
public:
    SceneController();
    ~SceneController() override;

    core::Singleton* S_Singleton = nullptr;
    core::SoundsController* SC_Sounds = nullptr;
    DragDropController* DD = nullptr;
    Trash* T_Trash = nullptr;
    SInfoController* GO_WindowInfo = nullptr;
    windows::SettingController* GO_WindowSetting = nullptr;
    windows::MoreAppsController* GO_WindowMoreApps = nullptr;
    /// The tutorial window (none until the scene tutorial is on the screen).
    core::WindowController* GO_WindowTutorial = nullptr;
    /// The save/load window (none until it is on the screen).
    core::WindowController* GO_SaveLoad = nullptr;
    AvatarStrip* AS_Strip = nullptr;

    engine::Node *GO_MenuPanel = nullptr, *GO_SubMenu = nullptr;
    engine::Text *Txt_Init = nullptr, *Txt_SaveLoad = nullptr, *Txt_Settings = nullptr, *Txt_Tutorial = nullptr,
                 *Txt_MoreApps = nullptr, *Txt_Exit = nullptr;
    engine::Node *GO_ButtonMenu = nullptr, *GO_ButtonFullScreen = nullptr, *GO_ButtonDelete = nullptr,
                 *GO_ButtonStudio = nullptr, *GO_ButtonToggle = nullptr;
    engine::Node *GO_MenuCategory = nullptr, *GO_Category_Items = nullptr;
    std::array<engine::Node*, scene::kCategoryCount> GO_Category{};
    std::array<engine::Image*, scene::kCategoryCount> Img_Category{};
    /// The grids of categories 1 to 7 (index 0 is the strip's panel and has none).
    std::array<ScrollerController*, scene::kCategoryCount> SC_Grid{};
    engine::ScrollView* SR_Clothes = nullptr;
    engine::Node* GO_TrashArea = nullptr;
    engine::Node* GO_SideMenu = nullptr;
    engine::Node* GO_SideObject = nullptr;
    engine::Node* GO_SideObjectLine = nullptr;
    engine::Node* GO_ButtonFullScreenCancel = nullptr;
    engine::Node *GO_ButtonPicture = nullptr, *GO_ButtonShare = nullptr, *GO_ButtonMovie = nullptr;
    engine::Node* GO_Canvas = nullptr;

    int iCurrentCategory = 0;
    bool bMenu = false;
    bool bFullScreen = false;
    /// The bottom bar: 1 shown, 0 collapsed, 3 rising, 2 lowering.
    int iMenuClothes = 1;
    int iSaveDataMax = 1000;
    bool bDelete = false;

    /// The scene (exists from the screen's start).
    SceneModel& model() { return *m_model; }
    const SceneModel& model() const { return *m_model; }

    // The menu and the bar.
    void OnClickMenu();
    void OnClickInit();
    void OnClickSaveLoad();
    void OnClickSetting();
    void OnClickTutorial();
    void OnClickMoreApps();
    void OnClickExit();
    void OnClickToggleMenu();
    void OnClickCategory(int k);
    void OnClickDelete();
    void OnClickFullScreen();
    void OnClickFullScreenCancel();
    void OnClickStudio();
    // The captures of full-screen mode.
    void OnClickPicture();
    void OnClickMovie();
    void OnClickShare();
    // The side menu.
    void OnClickLayerUp();
    void OnClickLayerDown();
    void OnClickMirror();
    void OnClickSideMenuOff();

    // The grids.
    void OnClickPreset(int iIndex) override;
    void OnClickBackground(int iIndex) override;
    void OnClickItem(int iIndex) override;
    void SelectedItem();

    // After the message window closed on an accepted question.
    void Init();
    void Exit();
    void DeleteAllItems();
    void GoStudio();
    void AvatarAddEdit();
    void AvatarDelete();

    // The save/load window.
    void saveLoadClosed() override;
    void SaveLoadExit();
    void ShowButton(bool bFlag);

    // Holding an object (the drag controller).
    void DragBegin(engine::Node& object);
    /// iMoveKind 0 dragged, 1 tapped, 2 a speech bubble tapped.
    void DragEnd(engine::Node& object, int iMoveKind);
    void DeleteIcon(bool bFlag) { bDelete = bFlag; }
    /// Turns a speech bubble's text field off again (the end of typing).
    static void DisableSpeechBubble(engine::Node& bubble);

    /// Number of saved scenes: the files of the "Scene" folder.
    int SceneCount() const;

    // SaveLoadOwner
    SceneModel& sceneToSave() override { return *m_model; }
    engine::Node& sceneCanvas() override { return *GO_Canvas; }
    void sceneRebuilt() override { SelectedItem(); }

    // AvatarStripOwner
    engine::Node* PlaceAvatar(std::shared_ptr<engine::PictureEntry> picture, int width, int height, int slot,
                              std::shared_ptr<const std::string> png) override;
    int PlacedAvatarCount() const override;
    float ThumbnailWidth(int pixelWidth) const override;
    float ThumbnailHeight(int pixelHeight) const override;
    SInfoController& InfoWindow() override { return *GO_WindowInfo; }
    core::SoundsController& Sounds() override { return *SC_Sounds; }
    bool StripShown() const override { return iCurrentCategory == scene::kAvatar; }

    // CaptureHost: the captures record the scene canvas alone and speak through the message window.
    RectI sceneArea() override;
    Picture renderSceneCamera() override;
    void showCaptureMessage(capture::CaptureMessage message, const std::string& text,
                            const std::string& folderLink) override;
    /// The captures (exist from the screen's start).
    capture::SceneCapture& captures() { return *m_capture; }
    /// True while a picture or a GIF is being made: full-screen mode cannot be left then.
    bool capturing() const;

    void bind() override;
    void start() override;
    void update() override;

private:
    void closeMenu();
    void openFromMenu(core::WindowController& window);
    void placeSideMenu(const engine::Node& object);
    void showCategory(int k);
    void setTabPicture(int k, bool chosen);
    void setDeleteButton(int k);
    void setPicture(engine::Node& node, int number);
    void moveBar(float distance);
    void showFullScreenButtons(bool on);
    void leave(core::Destination to);
    engine::Routine MenuMoveEnd();
    engine::Routine ScrollReset(engine::ScrollView* view);
    void attachRelay(engine::Node& object);
    /// The part of the scene a child sees while editing: the whole scene, less what the bottom
    /// bar covers while it is shown (canvas units).
    engine::CanvasRect sceneInView() const;
    /// Moves a new item to its place in the cascade of new items (ItemCascade.h).
    void placeNewItem(engine::Node& object);
    /// Keeps a let-go object's centre inside the scene, so that none is ever dropped out of sight.
    void keepInScene(engine::Node& object);

    std::unique_ptr<SceneModel> m_model;
    ItemCascade m_cascade;
    std::unique_ptr<DragDropController> m_dd;
    capture::CaptureNodes m_captureNodes;
    std::unique_ptr<capture::SceneCapture> m_capture;
    engine::AliveToken m_sideAlive;
    /// The selected object's size when the side menu was last placed beside it.
    Vec2 m_sidePlacedFor{};
    bool m_leaving = false;
};

} // namespace bb
