#pragma once
// The scene editor screen ("04.Scene"): the scene being composed (SceneModel) above a bottom bar
// with eight category buttons over the avatar strip (category 0) and the item picker grids
// (presets, backgrounds, items, animals, cartoon effects, speech bubbles, letters); the main
// menu, the delete-all, full-screen, studio and collapse buttons; the side menu of the selected
// object (layer up, layer down, mirror, reset size, duplicate); two fingers and the wheel that
// size and turn objects; full-screen mode with its three capture buttons; and the message,
// settings, tutorial, more-apps and save/load windows.
#include "capture/CaptureHost.h"
#include "composition/SaveLoadOwner.h"
#include "composition/SceneHistory.h"
#include "composition/SceneModel.h"
#include "core/Navigation.h"
#include "drafts/DraftKeeper.h"
#include "engine/Controller.h"
#include "engine/Node.h"
#include "scene/AvatarStrip.h"
#include "scene/Category.h"
#include "scene/DragDropController.h"
#include "scene/ItemCascade.h"
#include "scene/SInfoController.h"
#include "scene/Trash.h"
#include "views/scene/SceneView.h"
#include "widgets/GridOwners.h"

#include <array>
#include <memory>
#include <string>

namespace bb::core {
class Singleton;
} // namespace bb::core

namespace bb::capture {
class SceneCapture;
} // namespace bb::capture

namespace bb::engine {
class ScrollView;
} // namespace bb::engine

namespace bb::widgets {
class ScrollerController;
} // namespace bb::widgets

namespace bb::scene {

/// The bottom bar: shown, collapsed, or moving between the two (the toggle waits meanwhile).
enum class Bar { Shown, Collapsed, Rising, Lowering };
/// The main menu (reset, save/load, settings, tutorial, more apps, leave).
enum class Menu { Closed, Open };
/// Editing shows the bar and the corner buttons; full-screen mode shows the scene and the three
/// capture buttons only.
enum class Mode { Editing, FullScreen };

class SceneController : public engine::Controller,
                        private views::SceneView::Handlers,
                        public widgets::SceneGridOwner,
                        public AvatarStripOwner,
                        public composition::SaveLoadOwner,
                        public capture::CaptureHost,
                        public DragOwner,
                        private TrashOwner,
                        private InfoAnswers {
public:
    SceneController();
    ~SceneController() override;

    // ---- What the editor shows now
    /// The scene (exists from the screen's start).
    composition::SceneModel& model() { return *m_model; }
    const composition::SceneModel& model() const { return *m_model; }
    /// The category whose panel is shown below the tabs.
    Category selectedCategory() const { return m_category; }
    Bar bar() const { return m_bar; }
    Menu menu() const { return m_menu; }
    Mode mode() const { return m_mode; }
    /// The object selected last (by a tap or a drop), the one the side menu acts on; null when
    /// none, or when it went away.
    engine::Node* selectedObject() const { return m_selectedAlive ? m_selected : nullptr; }
    /// The object the finger holds, if any.
    engine::Node* heldObject() const;
    /// True while the held object is over the trash: letting it go deletes it.
    bool overTrash() const { return m_overTrash; }
    /// The hold and drag of the scene's objects (exists from the screen's start).
    DragDropController& drags() { return *m_drags; }
    /// The captures (exist from the screen's start).
    capture::SceneCapture& captures() { return *m_capture; }
    /// True while a picture or a GIF is being made: full-screen mode cannot be left then.
    bool capturing() const;

    // ---- What a child does
    /// Places item `index` of a category's grid (the five item kinds), as a tap on it does while
    /// that category is shown: the limit's message when the scene holds as many as it may,
    /// otherwise the click sound and the item at its place in the cascade of new items.
    void addItem(Category category, int index);
    /// Closes the side menu and takes the outline off the selected object.
    void closeSideMenu();

    // ---- Undo and redo
    /// The scene's steps: every change of the scene is one, and so is a load; a save is none.
    /// The history outlives the screen while the child is away editing an avatar or in the
    /// studio, and a new scene (the menu's reset, a visit from the main menu) starts a new one.
    const composition::SceneHistory& history() const { return *m_history; }
    /// One step back or forth, as the buttons and Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y take it: the
    /// scene is rebuilt from the step's document, with nothing selected, held or being typed.
    /// False when there is no step, while an object is held, or (redo) when the step would pass
    /// a limit: then the limit's message shows.
    bool undo();
    bool redo();

    /// The draft of the unsaved scene (drafts/DraftKeeper.h), for tests and benchmarks.
    const drafts::DraftKeeper& draft() const { return *m_draft; }

    // The layout's buttons that tests, benches and the other windows press.
    void onClickCategory(int k) override;
    void onClickFullScreen() override;
    void onClickFullScreenCancel() override;
    void onClickSaveLoad() override;
    void onClickTutorial() override;
    void onClickLayerUp() override;
    void onClickLayerDown() override;
    void onClickMirror() override;
    /// The selected object back to its drawn size and upright.
    void onClickResetSize() override;
    /// A copy of the selected object a little below and to the right of it, in front, and
    /// selected; the limit's message when the scene holds as many of its kind as it may.
    void onClickDuplicate() override;
    void onClickUndo() override;
    void onClickRedo() override;

    // SceneGridOwner: the grids' buttons.
    void onClickPreset(int preset) override;
    void onClickBackground(int background) override;
    /// An item of the category shown.
    void onClickItem(int index) override;

    // DragOwner: holding an object.
    void dragBegin(engine::Node& object) override;
    void dragEnd(engine::Node& object, Release how) override;

    // AvatarStripOwner
    engine::Node* placeAvatar(std::shared_ptr<engine::PictureEntry> picture, int width, int height, int slot,
                              std::shared_ptr<const std::string> png) override;

    // SaveLoadOwner
    composition::SceneModel& sceneToSave() override { return *m_model; }
    engine::Node& sceneCanvas() override { return *m_view.GO_Canvas; }
    /// The scene was rebuilt from a saved file: the preset and background grids mark its choice,
    /// and the load is one step.
    void sceneRebuilt() override {
        markChosenBackdrop();
        recordStep();
    }
    void saveLoadClosed() override;
    void sceneMatchesFile(int scene) override;

    // CaptureHost: the captures record the scene canvas alone and speak through the message window.
    RectI sceneArea() override;
    Picture renderSceneCamera() override;
    void showCaptureMessage(capture::CaptureMessage message, const std::string& text,
                            const std::string& folderLink) override;

    void bind() override;
    void start() override;
    void update() override;

private:
    // The layout's other buttons.
    void onClickMenu() override;
    void onClickInit() override;
    void onClickSetting() override;
    void onClickMoreApps() override;
    void onClickExit() override;
    void onClickToggleMenu() override;
    void onClickDelete() override;
    void onClickStudio() override;
    void onClickPicture() override;
    void onClickMovie() override;
    void onClickShare() override;

    // InfoAnswers: after the message window closed on an accepted question.
    void resetScene() override;
    void leaveToMenu() override;
    void deleteAllShown() override;
    void openAvatarEditor() override;
    void deleteChosenAvatar() override;
    void openStudio() override;
    void shareSaved() override;

    // TrashOwner
    void trashArmed(bool armed) override { m_overTrash = armed; }

    // AvatarStripOwner
    int placedAvatarCount() const override;
    float thumbnailWidth(int pixelWidth) const override;
    float thumbnailHeight(int pixelHeight) const override;
    SInfoController& infoWindow() override { return *m_view.GO_WindowInfo; }
    core::SoundsController& sounds() override { return *m_view.GO_Sounds; }
    bool stripShown() const override { return m_category == Category::Avatars; }

    /// The scene as it is now is one more step (nothing when it did not change), and the undo
    /// and redo buttons show what is left.
    void recordStep();
    /// Tells the draft whether the scene now differs from what was last saved or loaded.
    void noteDraft();
    /// Opens the draft the start's question kept, as unsaved work; false when there is none.
    bool openDraft();
    /// Shows the history's current document: the scene rebuilt, nothing selected.
    void showStep();
    /// Greys out the undo or redo button when there is nothing to undo or redo.
    void showHistoryButtons();
    /// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y.
    void takeShortcuts();

    // Sizing and turning (ObjectGesture.h). A pinch or a turn of the wheel is one step: a pinch
    // when its fingers lift (when one of them holds the object, when that finger lets go), the
    // wheel once it has rested for kWheelPauseSeconds or another step comes first.
    /// True while the editor's own touch may reach the scene (no window or menu in front).
    bool sceneTouchable() const;
    /// The scene object drawn in front at a canvas point, when nothing of the interface covers it.
    engine::Node* objectUnder(Vec2 canvas);
    void takeTwoFingers();
    void takeWheel();
    /// The wheel's gesture as one step now, if one is going on.
    void endWheel();
    /// The pinched object's size and turn into the document.
    void keepPinch(engine::Node& object);
    /// The selected object becomes `object`, outlined, with the side menu beside it.
    void selectWithMenu(engine::Node& object);

    /// Marks the chosen preset or background in its grid, when that grid is the one shown.
    void markChosenBackdrop();
    /// Number of saved scenes: those the save/load list accepts.
    int savedSceneCount() const;
    void closeMenu();
    void openFromMenu(core::WindowController& window);
    void placeSideMenu(const engine::Node& object);
    /// Shows category `c`'s tab as chosen (or not) and its panel shown (or hidden).
    void showCategory(Category c, bool shown);
    /// The scroll view of category c's panel: the strip's or its grid's.
    engine::ScrollView& scrollViewOf(Category c);
    void setDeleteButton(Category c);
    void setPicture(engine::Node& node, const char* picture);
    void moveBar(float distance);
    /// The corner buttons of editing mode (full screen, delete-all, menu, toggle, studio).
    void showCornerButtons(bool on);
    void showCaptureButtons(bool on);
    void leave(core::Destination to);
    engine::Routine barMoved();
    engine::Routine scrollBack(engine::ScrollView* view);
    void attachRelay(engine::Node& object);
    /// Turns a speech bubble's text field off again (the end of typing).
    static void endTyping(engine::Node& bubble);
    /// The part of the scene a child sees while editing: the whole scene, less what the bottom
    /// bar covers while it is shown (canvas units).
    engine::CanvasRect sceneInView() const;
    /// Moves a new item to its place in the cascade of new items (ItemCascade.h).
    void placeNewItem(engine::Node& object);
    /// Where a let-go object stays (container units): where it is, or, with less than a quarter
    /// of it in the part of the scene in view, a place where it shows whole (SpringBack.h).
    Vec2 keptInScene(const engine::Node& object) const;
    /// The object's node glides from where it was let go to its kept place.
    void springBack(engine::Node& object, Vec2 from, Vec2 to);

    views::SceneView m_view;
    core::Singleton* m_global = nullptr;
    AvatarStrip* m_strip = nullptr;
    /// The save/load window's actions (the window is a peer the editor knows by this interface).
    composition::SceneStorageActions* m_storage = nullptr;
    /// The panels below the tabs, by category: panel 0 holds the strip, the others a grid each.
    std::array<engine::Node*, composition::kCategoryCount> m_panels{};
    /// The grids of categories 1 to 7 (none for the strip's panel).
    std::array<widgets::ScrollerController*, composition::kCategoryCount> m_grids{};

    Category m_category = Category::Avatars;
    Bar m_bar = Bar::Shown;
    Menu m_menu = Menu::Closed;
    Mode m_mode = Mode::Editing;
    bool m_overTrash = false;
    bool m_leaving = false;

    std::unique_ptr<composition::SceneModel> m_model;
    /// The scene mode's history (kept beyond the screen, see history()).
    composition::SceneHistory* m_history = nullptr;
    ItemCascade m_cascade;
    std::unique_ptr<DragDropController> m_drags;
    capture::CaptureNodes m_captureNodes;
    std::unique_ptr<capture::SceneCapture> m_capture;
    /// The selected object and its outline ("Image_Line"), while the object lives.
    engine::Node* m_selected = nullptr;
    engine::Node* m_selectedOutline = nullptr;
    engine::AliveToken m_selectedAlive;
    /// The selected object's size when the side menu was last placed beside it.
    Vec2 m_sidePlacedFor{};
    /// The draft of the unsaved scene (drafts/DraftKeeper.h); goes before the model it reads.
    std::unique_ptr<drafts::DraftKeeper> m_draft;

    /// The object two fingers size and turn, as it was when the second finger came down.
    engine::Node* m_pinched = nullptr;
    engine::AliveToken m_pinchedAlive;
    Vec2 m_pinchStart{};
    float m_pinchStartScale = 1;
    float m_pinchStartTurn = 0;
    /// The hold was pinched: its release is no tap (no side menu).
    bool m_holdPinched = false;
    /// The object the wheel is sizing or turning, and how long the wheel has rested.
    engine::Node* m_wheeled = nullptr;
    engine::AliveToken m_wheeledAlive;
    float m_wheelRest = 0;
};

} // namespace bb::scene
