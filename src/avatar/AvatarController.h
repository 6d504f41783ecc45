#pragma once
// The avatar editor screen ("05.Avatar"): category tabs over one part grid per category, a
// colour window with nine tabs over seven colour grids, the layer, remove and mirror buttons,
// the pull-down menu, undo and redo, the surprise look, and the way back to the scene maker
// through the save question. The figure itself is dressed by AvatarAssembly; saving composes it
// alone, once, and draws that over black and over white to get its picture.
#include "avatar/AInfoController.h"
#include "avatar/AvatarAssembly.h"
#include "avatar/AvatarHistory.h"
#include "avatar/Category.h"
#include "base/Picture.h"
#include "core/records/Records.h"
#include "drafts/DraftKeeper.h"
#include "engine/Controller.h"
#include "engine/Jobs.h"
#include "platform/Renderer.h"
#include "views/avatar/AvatarView.h"
#include "widgets/GridOwners.h"

#include <array>
#include <memory>
#include <string>

namespace bb {

namespace core {
class Singleton;
class WindowController;
} // namespace core
namespace widgets {
class ScrollerController;
} // namespace widgets
template <typename R>
class RecordStore;

namespace engine {
class Image;
class ScrollView;
} // namespace engine

namespace avatar {

class AvatarController : public engine::Controller,
                         public widgets::AvatarGridOwner,
                         private views::AvatarView::Handlers,
                         private AInfoController::Editor {
public:
    AvatarController();
    ~AvatarController() override;

    void bind() override;
    void start() override;
    void update() override;

    // What a tap does; public because the benchmarks press them without the screen's dispatch.
    /// A category tab (0 … 13, the layout's argument): shows its grid, or scrolls the grid shown
    /// back to its start.
    void onClickCategory(int category) override;
    /// A colour tab (0 … 8): shows its grid, or scrolls the grid shown back to its start.
    void onClickColorTab(int tab) override;
    /// Opens or closes the colour window, lifting the figure above it.
    void onClickColor() override;
    /// A part grid's button: wears that entry of the category shown.
    void onClickItem(int entry) override;
    /// A colour grid's button: the colour of the tab shown.
    void onClickColorItem(int index) override;

    // What the screen's state is, for tests and benchmarks.
    /// The figure and what dresses it.
    AvatarAssembly& assembly() { return *m_assembly; }
    Category currentCategory() const { return m_category; }
    ColourSlot colourTab() const { return m_colourTab; }
    bool mirrored() const { return m_assembly && m_assembly->mirrored(); }
    bool isMenuOpen() const { return m_menuOpen; }
    bool isColourWindowOpen() const { return m_colourWindowOpen; }
    /// The number of the avatar file edited (−1 before a new avatar has one).
    int editIndex() const { return m_editIndex; }
    /// Saves in progress, from the tap until the file is written (a worker writes it).
    bool saving() const { return m_pendingSaves > 0; }
    /// True when the avatar on screen came from its file, so leaving unsaved keeps that file.
    bool editsSavedAvatar() const override { return !m_savesNew; }
    /// The last save's outcome: empty when it worked.
    const std::string& lastSaveError() const { return m_lastSaveError; }
    /// The figure's undo history (kept while the child visits the scene maker).
    const AvatarHistory& history() const { return *m_history; }

    /// The figure alone, composed once into a transparent target and read back, cut to what it
    /// covers. `window` is the window rectangle to read (x, y, width, height; rows from the
    /// bottom).
    Picture capture(const RectI& window);
    /// Saves the figure as avatar `number`, which the editor edits from then on (the benchmarks
    /// fill a folder this way).
    void saveAs(int number);

private:
    // The screen's other buttons.
    void onClickLayer() override;
    void onClickDelete() override;
    void onClickMirror() override;
    void onClickMenu() override;
    void onClickInit() override;
    void onClickSetting() override;
    void onClickTutorial() override;
    void onClickMoreApps() override;
    void onClickExit() override;
    void onClickScene() override;
    void onClickDebug() override;
    /// The debug panel's arrows: 0 left, 1 right, 2 up, 3 down, one unit.
    void onClickAdjustPosition(int direction) override;
    void onClickUndo() override;
    void onClickRedo() override;
    /// Dresses the figure by chance from the catalogues (SurpriseLook.h).
    void onClickSurprise() override;

    // The message window's answers, once its closing animation has ended.
    void save() override;
    void reset() override;
    void leaveToMenu() override;
    void leaveToScene() override;

    /// Every change of the figure ends here: it is one step of the history (none when the look
    /// is as it was), and the draft learns of it.
    void figureChanged();
    /// Takes up the history kept for the avatar opened, or starts a new one.
    void takeUpHistory();
    /// Wears the history's current look and shows the buttons and marks that follow it.
    void showStep();
    /// Greys out undo or redo when there is no step that way.
    void showHistoryButtons();
    /// Ctrl+Z, and Ctrl+Shift+Z or Ctrl+Y, while no window, menu or text field has the keys.
    void takeShortcuts();
    /// Marks the entry worn in the shown category's grid (or clears the marks when none is).
    void markWornItem();
    /// Marks the shown colour tab's colour in its grid, while the colour window is open.
    void markColour();
    /// Scrolls a grid back to its start.
    void scrollBack(engine::ScrollView& grid);
    engine::Routine scrollBackRoutine(engine::ScrollView* grid);
    engine::Routine createAvatarImage();
    /// What a save's worker gives back: why it failed (empty when it worked), the number written
    /// and the picture as the record holds it.
    struct Written {
        std::string error;
        int number = -1;
        std::string picture;
    };
    /// On the interface thread once the file is written (or could not be).
    void avatarWritten(Written written);
    void onDestroy() override;
    /// The figure's layers composed once, alone, into a transparent target over the part of
    /// `window` they cover; null when nothing of it is drawn there.
    std::shared_ptr<platform::Texture> composeFigure(const RectI& window);
    void loadAvatar();
    /// The draft learns whether the figure now differs from what was last saved or loaded
    /// (after every change, and after an undo or redo).
    void noteDraft();
    /// The figure as a record would hold it (without its picture).
    ASaveData figure() const;
    /// Takes up the draft the start's question kept, over the avatar file it came from.
    void openDraft();
    void closeMenu();
    /// A menu entry that opens one of the screen's windows.
    void openFromMenu(core::WindowController& window);
    void showColourGrid(ColourSlot tab);
    void showCategoryTab(Category category, bool chosen);
    void updateCategoryButtons(Category category);
    void showMirrorButton();
    /// The layer button's badge: where the shown category's part is drawn now.
    void showLayerDepth();
    void clearDebugTexts();
    void showDebugCode(int entry);
    void showDebugPosition();
    widgets::ScrollerController& partGrid(Category category) const;
    widgets::ScrollerController& colourGrid(ColourSlot tab) const;
    RecordStore<ASaveData> avatarStore() const;

    views::AvatarView m_view;
    /// The seven colour grids, by palette.
    std::array<widgets::ScrollerController*, kPaletteCount> m_colourGrids{};
    /// The nine colour tabs, by colour.
    std::array<engine::Image*, kColourSlotCount> m_colourTabs{};
    core::Singleton* m_global = nullptr;
    std::unique_ptr<AvatarAssembly> m_assembly;
    /// The history kept beyond this screen (in the .cpp), set once the figure is first dressed.
    AvatarHistory* m_history = nullptr;

    Category m_category = Category::Eyebrows;
    ColourSlot m_colourTab = ColourSlot::Skin;
    bool m_menuOpen = false;
    bool m_colourWindowOpen = false;
    /// The layer the debug panel shows and nudges: the one last worn.
    engine::Node* m_debugLayer = nullptr;
    bool m_leaving = false;

    // The record.
    ASaveData m_record;
    int m_editIndex = -1;
    int m_pendingSaves = 0;
    // True until the avatar has a file of its own: a new avatar is written with writeNew, which
    // never replaces an existing file, and edits its own file from then on.
    bool m_savesNew = true;
    std::string m_lastSaveError;
    /// The figure as last saved or loaded (or as a new avatar starts): what is not a draft.
    ASaveData m_savedFigure;
    /// The figure as the last change left it.
    ASaveData m_figure;
    /// The draft of the unsaved figure; goes first, while the figure it reads is still there.
    std::unique_ptr<drafts::DraftKeeper> m_draft;
    engine::JobId m_saveJob = 0;
    bool m_destroyed = false;
    /// Last: the save's completion reaches the editor.
    engine::JobOwner m_jobs;
};

} // namespace avatar
} // namespace bb
