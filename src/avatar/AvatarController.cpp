#include "avatar/AvatarController.h"

#include "assets/Pictures.h"
#include "avatar/AvatarCapture.h"
#include "avatar/SurpriseLook.h"
#include "base/Log.h"
#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "core/records/RecordStore.h"
#include "engine/Button.h"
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
#include <optional>

namespace bb::avatar {

using bb::Draft;
using bb::DraftKind;
using bb::DraftStore;

using core::tr;
using engine::Node;
using widgets::ScrollerController;

namespace {

/// Where the figure stands while the colour window is closed.
constexpr Vec2 kFigurePosition{0, 90};
/// How far opening the colour window lifts the figure.
constexpr float kColourLift = 140;
constexpr float kScrollBackSeconds = 0.2f;

/// The debug panel's arrows, as the layout numbers them.
enum class Nudge { Left = 0, Right = 1, Up = 2, Down = 3 };

// %g drops trailing zeros and keeps six significant digits: 90 shows as "90" and 12.5 as "12.5".
std::string formatFloat(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

void setButtonPicture(Node& button, const char* picture) {
    if (auto* img = button.get<engine::Image>()) img->setPicture(picture);
}

/// What a greyed-out undo or redo button is drawn with (as in the scene maker).
constexpr Color kGreyedOut{0.55f, 0.55f, 0.6f, 0.55f};

/// A surprise that draws the look already worn is drawn again, so a tap always changes the
/// figure; this many draws alike in a row only happen with a catalogue of one look.
constexpr int kSurpriseDraws = 8;

/// The editor's history and the avatar it belongs to. It lives as long as the app, so that it
/// outlives the screen while the child is in the scene maker; it is taken up again only for the
/// same avatar, whose file still holds the look it was last saved or opened with.
struct KeptHistory {
    AvatarHistory history;
    int avatar = -1;
    /// The avatar's look as its file holds it; none while the avatar has no file.
    std::optional<ASaveData> fileLook;
    /// The look of the last save begun, which the file holds once that save has worked.
    std::optional<ASaveData> savedLook;
    bool belongsTo(int number, const ASaveData& look) const {
        return avatar == number && (fileLook == look || savedLook == look);
    }
};

KeptHistory& keptHistory() {
    static KeptHistory kept;
    return kept;
}

} // namespace

AvatarController::AvatarController() = default;
AvatarController::~AvatarController() = default;

void AvatarController::bind() {
    m_view = views::AvatarView::bind(*this, *this);
    m_view.GO_WindowInfo->answerTo(*this);
    m_colourGrids = {m_view.GO_CategoryColorSkin, m_view.GO_CategoryColorEye,  m_view.GO_CategoryColorEyeOdd,
                     m_view.GO_CategoryColorHair, m_view.GO_CategoryColorHairT, m_view.GO_CategoryColorPose,
                     m_view.GO_CategoryColorPoseT};
    m_colourTabs = {m_view.Img_ColorSkinTab, m_view.Img_ColorEyeTab,   m_view.Img_ColorEyeOddTab,
                    m_view.Img_ColorHairTab, m_view.Img_ColorHairTTab, m_view.Img_ColorPoseTab,
                    m_view.Img_ColorPoseSTab, m_view.Img_ColorPoseTTab, m_view.Img_ColorHatTab};
    for (int c = 0; c < kItemCategoryCount; ++c)
        m_view.GO_Category[static_cast<std::size_t>(c)]->setAvatarPartGrid(*this, categoryLetter(c));
    for (int p = 0; p < kPaletteCount; ++p)
        m_colourGrids[static_cast<std::size_t>(p)]->setAvatarColourGrid(
            *this, categoryLetter(catalogueOf(static_cast<Palette>(p))));
}

void AvatarController::start() {
    auto& platform = engine().platform();
    platform.device().setKeepAwake(true);
    // Half a centimetre before a press becomes a drag: a child's tap on a grid button wobbles.
    platform.input().setDragThreshold(std::trunc(platform.input().dpi() * 0.5f / 2.54f));

    m_global = core::Singleton::instance;
    m_global->playMusic();

    for (Node* n : {&m_view.GO_WindowSetting->node(), &m_view.GO_WindowTutorial->node(),
                    &m_view.GO_WindowMoreApps->node(), &m_view.GO_WindowInfo->node(), m_view.GO_WindowColor,
                    m_view.GO_MenuPanel, m_view.GO_SubMenu, m_view.GO_Debug})
        n->setActive(false);

    auto catalogues = loadAvatarCatalogues(engine().assets());
    if (!catalogues) {
        // Without its catalogues the editor can show nothing to wear; it stays usable (menu,
        // leaving) with an empty figure rather than closing on the child.
        log::error("avatar editor: " + catalogues.error().message);
        catalogues = std::vector<AvatarData>(kCategoryCount);
    }
    m_assembly = std::make_unique<AvatarAssembly>(engine().assets(), std::move(*catalogues));
    m_assembly->build(*m_view.GO_Avatar);
    m_assembly->setOnColoursChanged([this] { markColour(); });

    m_view.GO_Avatar->setPosition(Vec3{kFigurePosition.x, kFigurePosition.y, 0});

    if (m_global->tutorialPending(core::Book::Avatar)) {
        m_global->setTutorialPending(core::Book::Avatar, false);
        m_view.GO_WindowTutorial->open();
    }
    m_view.GO_ButtonDebug->setActive(m_global->debug());

    // The first look: the eyebrows and the skin colours.
    for (int c = 0; c < kItemCategoryCount; ++c) {
        const auto category = static_cast<Category>(c);
        showCategoryTab(category, category == Category::Eyebrows);
        partGrid(category).node().setActive(category == Category::Eyebrows);
    }
    updateCategoryButtons(Category::Eyebrows);
    showColourGrid(ColourSlot::Skin);
    showMirrorButton();

    m_record = ASaveData{};
    m_assembly->wearStartingParts();
    m_draft = std::make_unique<drafts::DraftKeeper>(
        *this, DraftKind::Avatar, platform.device().dataDir(),
        [this] {
            // The figure as the last change left it: the draft may be taken as the screen goes,
            // when its nodes are no longer to be read.
            return drafts::DraftKeeper::Snapshot([record = m_figure, source = m_savesNew ? -1 : m_editIndex] {
                Draft draft;
                draft.avatar = record;
                draft.source = source;
                return draft;
            });
        },
        [this] {
            // The figure where the window shows it.
            const auto bounds = engine().drawnBounds(*m_view.GO_Avatar);
            if (!bounds) return RectI{};
            const auto& renderer = engine().platform().renderer();
            const int x0 = std::max(bounds->x, 0), y0 = std::max(bounds->y, 0);
            const int x1 = std::min(bounds->x + bounds->w, renderer.outputWidth());
            const int y1 = std::min(bounds->y + bounds->h, renderer.outputHeight());
            return x1 > x0 && y1 > y0 ? RectI{x0, y0, x1 - x0, y1 - y0} : RectI{};
        });
    if (std::exchange(m_global->handOver().avatarDraft, false)) {
        openDraft();
    } else {
        loadAvatar();
        m_savedFigure = figure();
    }
    showLayerDepth();
    markWornItem();
    takeUpHistory();
}

void AvatarController::update() {
    if (m_menuOpen && engine().input().backPressed()) onClickMenu();
    takeShortcuts();
    m_draft->update();
}

// ---- Looks of the buttons ----

ScrollerController& AvatarController::partGrid(Category category) const {
    return *m_view.GO_Category[static_cast<std::size_t>(indexOf(category))];
}

ScrollerController& AvatarController::colourGrid(ColourSlot tab) const {
    return *m_colourGrids[static_cast<std::size_t>(indexOf(paletteOf(tab)))];
}

void AvatarController::showCategoryTab(Category category, bool chosen) {
    const auto c = static_cast<std::size_t>(indexOf(category));
    m_view.Img_Category[c]->setPicture(chosen ? pic::numbered::kAvatarTabChosen[c] : pic::numbered::kAvatarTab[c]);
}

void AvatarController::updateCategoryButtons(Category category) {
    setButtonPicture(*m_view.GO_ButtonDelete, removable(category) ? pic::numbered::kRemoveOn : pic::numbered::kRemoveOff);
    setButtonPicture(*m_view.GO_ButtonLayer,
                     layerSwitchOf(category) ? pic::numbered::kLayerOn : pic::numbered::kLayerOff);
    showLayerDepth();
}

void AvatarController::showMirrorButton() {
    setButtonPicture(*m_view.GO_ButtonMirror, mirrored() ? pic::numbered::kMirrorOn : pic::numbered::kMirrorOff);
}

void AvatarController::showLayerDepth() {
    // The button's picture says only whether the category has a switch; the badge says where the
    // part is drawn now, so a tap visibly changes something even when the part is small.
    const std::optional<LayerSwitch> part = layerSwitchOf(m_category);
    m_view.GO_ButtonLayer_Badge->setActive(part.has_value());
    if (!part) return;
    if (auto* img = m_view.GO_ButtonLayer_State->get<engine::Image>())
        img->setPicture(m_assembly->depth(*part) == Depth::InFront ? pic::ui::kIconLayerFront : pic::ui::kIconLayerBack);
}

void AvatarController::clearDebugTexts() {
    m_view.Txt_DebugX->setText("");
    m_view.Txt_DebugY->setText("");
    m_view.Txt_DebugCode->setText("");
}

void AvatarController::showDebugCode(int entry) {
    if (!m_debugLayer) return;
    if (entry >= 0) m_view.Txt_DebugCode->setText(std::to_string(entry) + "   " + AvatarAssembly::codeOf(*m_debugLayer));
    showDebugPosition();
}

void AvatarController::showDebugPosition() {
    if (!m_debugLayer) return;
    m_view.Txt_DebugX->setText(formatFloat(m_debugLayer->position().x));
    m_view.Txt_DebugY->setText(formatFloat(m_debugLayer->position().y));
}

// ---- Categories and parts ----

void AvatarController::onClickCategory(int tab) {
    if (tab < 0 || tab >= kItemCategoryCount) return;
    const auto category = static_cast<Category>(tab);
    m_view.GO_Sounds->playClick();
    if (category == m_category) {
        scrollBack(partGrid(category).scrollView());
        return;
    }
    showCategoryTab(m_category, false);
    partGrid(m_category).node().setActive(false);
    m_category = category;
    showCategoryTab(category, true);
    partGrid(category).node().setActive(true);
    updateCategoryButtons(category);
    clearDebugTexts();
    markWornItem();
}

void AvatarController::onClickItem(int entry) {
    m_view.GO_Sounds->playClick();
    m_assembly->wear(m_category, entry);
    m_debugLayer = &m_assembly->baseLayer(m_category);
    showDebugCode(entry);
    figureChanged();
}

void AvatarController::markWornItem() {
    const AvatarAssembly& a = *m_assembly;
    ScrollerController& grid = partGrid(m_category);
    const Node& base = a.baseLayer(m_category);
    const std::string code = AvatarAssembly::codeOf(base);
    // The three pose sets share one layer: a set's grid marks nothing while another set's pose
    // is worn. A part taken off marks nothing either.
    const bool otherPoseSet = isPose(m_category) && (code.empty() || code[0] != categoryLetter(indexOf(m_category))[0]);
    if ((isPose(m_category) || removable(m_category)) && (!base.activeSelf() || otherPoseSet)) {
        grid.clearSelected();
        return;
    }
    grid.checkSelected(a.entryOf(m_category, code));
}

// ---- Colours ----

void AvatarController::showColourGrid(ColourSlot tab) {
    const Palette shown = paletteOf(tab);
    for (int p = 0; p < kPaletteCount; ++p)
        m_colourGrids[static_cast<std::size_t>(p)]->node().setActive(static_cast<Palette>(p) == shown);
    for (int t = 0; t < kColourSlotCount; ++t)
        m_colourTabs[static_cast<std::size_t>(t)]->setPicture(
            static_cast<ColourSlot>(t) == tab ? pic::numbered::kColourTabChosen : pic::numbered::kColourTab);
}

void AvatarController::onClickColor() {
    m_view.GO_Sounds->playClick();
    m_colourWindowOpen = !m_colourWindowOpen;
    m_view.GO_WindowColor->setActive(m_colourWindowOpen);
    // A quick second tap must not leave the figure halfway: the move under way ends first.
    Node& figure = *m_view.GO_Avatar;
    auto& tweens = engine().tweens();
    tweens.kill(figure, true);
    Vec3 to = figure.position();
    to.y += m_colourWindowOpen ? kColourLift : -kColourLift;
    tweens.moveTo(figure, to, {.duration = 0.2f, .ease = engine::Ease::OutCirc});
    if (m_colourWindowOpen) markColour();
}

void AvatarController::onClickColorTab(int index) {
    if (index < 0 || index >= kColourSlotCount) return;
    const auto tab = static_cast<ColourSlot>(index);
    m_view.GO_Sounds->playClick();
    showColourGrid(tab);
    if (tab == m_colourTab) scrollBack(colourGrid(tab).scrollView());
    m_colourTab = tab;
    markColour();
}

void AvatarController::onClickColorItem(int index) {
    m_view.GO_Sounds->playClick();
    m_assembly->setColour(m_colourTab, index);
    figureChanged();
}

void AvatarController::markColour() {
    if (!m_colourWindowOpen) return;
    colourGrid(m_colourTab).checkSelected(m_assembly->colourIndex(m_colourTab));
}

// ---- Scrolling back ----

void AvatarController::scrollBack(engine::ScrollView& grid) { startRoutine(scrollBackRoutine(&grid)); }

engine::Routine AvatarController::scrollBackRoutine(engine::ScrollView* view) {
    // Both kinds of grid here scroll vertically and start at their top, so both go back there.
    view->stopMovement();
    const Vec2 start = view->normalizedPosition();
    const Vec2 target{0, 1};
    float t = 0;
    while (t < kScrollBackSeconds) {
        float k = std::clamp(t / kScrollBackSeconds, 0.0f, 1.0f);
        view->setNormalizedPosition(start + (target - start) * k);
        t += engine().time().delta;
        co_await engine::nextFrame();
    }
    view->setNormalizedPosition(target);
}

// ---- Layer, remove, mirror ----

void AvatarController::onClickLayer() {
    const std::optional<LayerSwitch> part = layerSwitchOf(m_category);
    if (!part) return;
    m_view.GO_Sounds->playClick();
    m_assembly->setDepth(*part, m_assembly->depth(*part) == Depth::Behind ? Depth::InFront : Depth::Behind);
    showLayerDepth();
    figureChanged();
}

void AvatarController::onClickDelete() {
    if (!removable(m_category)) return;
    m_view.GO_Sounds->playDelete();
    m_assembly->baseLayer(m_category).setActive(false);
    partGrid(m_category).clearSelectedNow();
    clearDebugTexts();
    figureChanged();
}

void AvatarController::onClickMirror() {
    m_view.GO_Sounds->playClick();
    m_assembly->setMirror(!m_assembly->mirrored());
    showMirrorButton();
    figureChanged();
}

// ---- The pull-down menu ----

void AvatarController::closeMenu() {
    m_view.GO_MenuPanel->setActive(false);
    m_view.GO_SubMenu->setActive(false);
    m_menuOpen = false;
}

void AvatarController::onClickMenu() {
    m_view.GO_Sounds->playClick();
    if (m_menuOpen) {
        closeMenu();
        return;
    }
    const int language = m_global->language();
    m_view.Txt_Init->setText(std::string(tr("menu.reset", language)));
    m_view.Txt_Settings->setText(std::string(tr("menu.setting", language)));
    m_view.Txt_Tutorial->setText(std::string(tr("menu.tutorial", language)));
    m_view.Txt_MoreApps->setText(std::string(tr("menu.moreGames", language)));
    m_view.Txt_Exit->setText(std::string(tr("menu.leaveGame", language)));
    m_view.GO_MenuPanel->setActive(true);
    m_view.GO_SubMenu->setActive(true);
    m_menuOpen = true;
}

void AvatarController::onClickInit() {
    closeMenu();
    m_view.GO_WindowInfo->ask(core::Question::Reset);
}

void AvatarController::openFromMenu(core::WindowController& window) {
    closeMenu();
    m_view.GO_Sounds->playClick();
    window.open();
}

void AvatarController::onClickSetting() { openFromMenu(*m_view.GO_WindowSetting); }
void AvatarController::onClickTutorial() { openFromMenu(*m_view.GO_WindowTutorial); }
void AvatarController::onClickMoreApps() { openFromMenu(*m_view.GO_WindowMoreApps); }

void AvatarController::onClickExit() {
    closeMenu();
    m_view.GO_WindowInfo->ask(core::Question::Leave);
}

// ---- Leaving ----

void AvatarController::onClickScene() {
    m_view.GO_Sounds->playClick();
    m_view.GO_WindowInfo->askToSave();
}

void AvatarController::leaveToScene() {
    if (m_leaving) return;
    m_leaving = true;
    // Saved, or the child chose not to: the way to the scene keeps nothing of the figure.
    m_draft->discard();
    m_global->goTo(core::Destination::Scene);
}

void AvatarController::leaveToMenu() {
    if (m_leaving) return;
    m_leaving = true;
    // The child agreed to leave the unsaved figure behind.
    m_draft->discard();
    m_global->goTo(core::Destination::Menu);
}

// ---- Reset ----

void AvatarController::reset() {
    AvatarAssembly& a = *m_assembly;
    m_colourWindowOpen = false;
    m_view.GO_WindowColor->setActive(false);
    showColourGrid(ColourSlot::Skin);
    m_colourTab = ColourSlot::Skin;
    a.resetColours();
    a.resetDepths();

    if (a.mirrored()) {
        a.setMirror(false);
        showMirrorButton();
    }
    engine().tweens().kill(*m_view.GO_Avatar);
    m_view.GO_Avatar->setPosition(Vec3{kFigurePosition.x, kFigurePosition.y, 0});

    a.baseLayer(Category::HairExtension).setActive(true);
    for (Category c : {Category::Mouth, Category::FaceAdornment, Category::Glasses, Category::Hat, Category::Earrings})
        a.baseLayer(c).setActive(false);

    partGrid(m_category).node().setActive(false);
    showCategoryTab(m_category, false);
    showCategoryTab(Category::Eyebrows, true);

    a.wearFirstEntries();
    // Only now is the first category the one shown, so the remove and layer buttons and the
    // layer badge take its looks here; earlier, the badge would show the tab that was open
    // before the reset.
    m_category = Category::Eyebrows;
    updateCategoryButtons(m_category);
    partGrid(m_category).node().setActive(true);
    clearDebugTexts();
    markWornItem();
    // The child agreed to throw the figure away: the fresh one is nothing to keep.
    m_savedFigure = figure();
    figureChanged();
}

// ---- Surprise, undo and redo ----

void AvatarController::onClickSurprise() {
    m_view.GO_Sounds->playClick();
    const ASaveData worn = lookOf(*m_assembly);
    auto& device = engine().platform().device();
    const Chance chance = [&device](int n) { return device.randomInt(0, n); };
    ASaveData look = surpriseLook(*m_assembly, chance);
    for (int draw = 1; draw < kSurpriseDraws && look == worn; ++draw) look = surpriseLook(*m_assembly, chance);
    m_assembly->loadFrom(look);
    showLayerDepth();
    clearDebugTexts();
    markWornItem();
    markColour();
    figureChanged();
}

void AvatarController::onClickUndo() {
    m_view.GO_Sounds->playClick();
    if (m_history && m_history->undo()) showStep();
}

void AvatarController::onClickRedo() {
    m_view.GO_Sounds->playClick();
    if (m_history && m_history->redo()) showStep();
}

void AvatarController::figureChanged() {
    if (m_history) {
        m_history->record(lookOf(*m_assembly));
        showHistoryButtons();
    }
    noteDraft();
}

void AvatarController::takeUpHistory() {
    KeptHistory& kept = keptHistory();
    m_history = &kept.history;
    ASaveData look = lookOf(*m_assembly);
    // Back to the avatar the history was made on, whose file is as it was then: the child's steps
    // are still theirs, and the figure as the file has it is one more step (none when the history
    // stood there). Any other avatar, and every new one, starts a history of its own.
    if (!m_savesNew && kept.belongsTo(m_editIndex, look)) m_history->record(look);
    else m_history->reset(look);
    kept.avatar = m_editIndex;
    kept.savedLook.reset();
    if (m_savesNew) kept.fileLook.reset();
    else kept.fileLook = std::move(look);
    showHistoryButtons();
}

void AvatarController::showStep() {
    m_assembly->loadFrom(m_history->current());
    showMirrorButton();
    showLayerDepth();
    clearDebugTexts();
    markWornItem();
    markColour();
    showHistoryButtons();
    // An undone or redone look is unsaved work like any other change (or, back at the saved
    // look, none).
    noteDraft();
}

void AvatarController::showHistoryButtons() {
    if (!m_history) return;
    for (const auto& [button, on] : {std::pair{m_view.GO_ButtonUndo, m_history->canUndo()},
                                     std::pair{m_view.GO_ButtonRedo, m_history->canRedo()}}) {
        if (auto* b = button->get<engine::Button>()) b->setInteractable(on);
        const Color tint = on ? Color::white() : kGreyedOut;
        if (auto* img = button->get<engine::Image>()) img->setColor(tint);
        for (std::size_t k = 0; k < button->childCount(); ++k)
            if (auto* img = button->child(k).get<engine::Image>()) img->setColor(tint);
    }
}

void AvatarController::takeShortcuts() {
    // Only over the figure itself: the menu or a window in front, or a field being typed in, has
    // the keys. The colour window is part of the editor, so the keys work while it is open.
    if (m_menuOpen || m_leaving || engine().platform().input().textInputActive()) return;
    for (std::size_t w = 0; w < core::kWindowCount; ++w)
        if (m_global->windowOpen(static_cast<core::Window>(w))) return;
    const engine::InputState& input = engine().input();
    if (input.shortcutPressed("CTRL+Z")) onClickUndo();
    else if (input.shortcutPressed("CTRL+SHIFT+Z") || input.shortcutPressed("CTRL+Y")) onClickRedo();
}

// ---- Debug panel ----

void AvatarController::onClickDebug() { m_view.GO_Debug->setActive(!m_view.GO_Debug->activeSelf()); }

void AvatarController::onClickAdjustPosition(int direction) {
    if (!m_debugLayer) return;
    Vec3 p = m_debugLayer->position();
    switch (static_cast<Nudge>(direction)) {
    case Nudge::Left: p.x -= 1; break;
    case Nudge::Right: p.x += 1; break;
    case Nudge::Up: p.y += 1; break;
    case Nudge::Down: p.y -= 1; break;
    default: return;
    }
    m_debugLayer->setPosition(p);
    showDebugPosition();
}

// ---- Saving and loading ----

RecordStore<ASaveData> AvatarController::avatarStore() const {
    return RecordStore<ASaveData>(engine().platform().device().dataDir());
}

void AvatarController::loadAvatar() {
    m_editIndex = m_global->handOver().avatar;
    m_savesNew = true;
    if (m_editIndex < 0) return;
    RecordStore<ASaveData> avatars = avatarStore();
    if (!avatars.exists()) return;
    // No file at that number (normally the number after the last one): a new avatar.
    if (!avatars.has(m_editIndex)) return;
    Result<ASaveData> record = avatars.read(m_editIndex);
    if (!record) {
        // The child starts a fresh avatar; the unreadable file is set aside, not lost, and saving
        // fills the place again. When it cannot be set aside, saving takes the next free number.
        if (avatars.setAside(m_editIndex, record.error().message))
            log::error("avatar editor: avatar " + std::to_string(m_editIndex) + " cannot be read; a new avatar starts");
        else
            log::error("avatar editor: avatar " + std::to_string(m_editIndex) +
                       " cannot be read; a new avatar starts and will be saved under a free number");
        return;
    }
    m_savesNew = false;
    m_record = std::move(*record);
    m_assembly->loadFrom(m_record);
    showMirrorButton();
}

ASaveData AvatarController::figure() const {
    ASaveData r;
    m_assembly->writeTo(r);
    return r;
}

void AvatarController::noteDraft() {
    m_figure = figure();
    if (m_draft) m_draft->changed(m_figure != m_savedFigure);
}

void AvatarController::openDraft() {
    std::optional<Draft> draft = DraftStore(engine().platform().device().dataDir()).read(DraftKind::Avatar);
    // The file it came from is opened first, so that saving goes back to it and "unsaved" means
    // what differs from it.
    if (draft) m_global->handOver().avatar = draft->source;
    loadAvatar();
    m_savedFigure = figure();
    if (!draft) return;
    m_assembly->loadFrom(draft->avatar);
    showMirrorButton();
    markWornItem();
}

void AvatarController::saveAs(int number) {
    m_editIndex = number;
    save();
}

void AvatarController::save() {
    // An editor opened without a number from the scene maker saves a new avatar after the last
    // one rather than a file named "-1".
    if (m_editIndex < 0) {
        m_editIndex = avatarStore().next();
        m_savesNew = true;
    }
    m_assembly->writeTo(m_record);
    // The history goes on with this avatar once its file holds this look (or, when the save
    // fails, the look the file held before).
    KeptHistory& kept = keptHistory();
    if (kept.avatar != m_editIndex) kept.fileLook.reset();
    kept.avatar = m_editIndex;
    kept.savedLook = lookOf(*m_assembly);
    ++m_pendingSaves;
    startRoutine(createAvatarImage());
}

engine::Routine AvatarController::createAvatarImage() {
    co_await engine::endOfFrame();
    // One file at a time, in the order saved: the one in hand is written first, here where the
    // thread may wait, else a frame at a time.
    if (m_saveJob != 0 && !engine().jobs().finish({m_saveJob})) {
        co_await engine::waitUntil([this] { return m_saveJob == 0; });
        co_await engine::endOfFrame();
    }
    // The interface thread's share, spread over two frames so that neither takes twice its
    // time: at the end of this one the figure is composed once, alone, with its transparency;
    // at the end of the next the composition is read back (the message window over the figure
    // keeps it as it is meanwhile). The cut, the PNG and the file are a worker's, and the
    // report waits for the file.
    auto& renderer = engine().platform().renderer();
    const RectI window{0, 0, renderer.outputWidth(), renderer.outputHeight()};
    std::shared_ptr<platform::Texture> composed = composeFigure(window);
    if (!engine().jobs().deterministic()) {
        co_await engine::nextFrame();
        co_await engine::endOfFrame();
    }
    Picture figure = composed ? engine().readTarget(composed) : Picture{};
    composed.reset();
    auto work = [store = avatarStore(), record = m_record, figure = std::move(figure), index = m_editIndex,
                 savesNew = m_savesNew]() mutable {
        Written out;
        out.number = index;
        Picture picture = cropToVisible(figure).picture;
        figure = {};
        if (picture.empty()) {
            out.error = "the figure could not be drawn";
            return out;
        }
        auto png = encodeAvatarPicture(picture);
        if (!png) {
            out.error = png.error().message;
            return out;
        }
        record.SAvatarImage = *png;
        out.picture = std::move(*png);
        if (savesNew) {
            if (auto written = store.writeNew(index, record); !written) out.error = written.error().message;
            else out.number = *written;
        } else if (auto written = store.write(index, record); !written) {
            out.error = written.error().message;
        }
        return out;
    };
    m_saveJob = engine().jobs().submit(m_jobs, std::move(work), [this](Result<Written> written) {
        m_saveJob = 0;
        if (!written) {
            Written failed;
            failed.error = written.error().message;
            avatarWritten(std::move(failed));
        } else {
            avatarWritten(std::move(*written));
        }
    });
    // Off-screen the file is in by the end of this frame, as a script expects it.
    if (engine().jobs().deterministic()) engine().jobs().finish({m_saveJob});
}

void AvatarController::avatarWritten(Written written) {
    --m_pendingSaves;
    m_lastSaveError = written.error;
    if (!written.error.empty()) {
        log::error("avatar editor: the avatar could not be saved: " + written.error);
        if (!m_destroyed) m_view.GO_WindowInfo->reportSaveFailed();
        return;
    }
    m_record.SAvatarImage = std::move(written.picture);
    if (m_savesNew) {
        m_editIndex = written.number;
        m_savesNew = false;
    }
    engine().platform().log().add("avatar saved " + std::to_string(m_editIndex));
    // What the file now holds is no draft. The message window covers the figure while the file
    // is written, so the figure is still the one saved.
    m_savedFigure = figure();
    m_draft->discard();
    if (!m_destroyed) m_view.GO_WindowInfo->reportSaved();
}

void AvatarController::onDestroy() {
    // The screen going (the child left while the file was being written) loses no save: one no
    // worker has begun is written here; one a worker has begun goes on unseen.
    m_destroyed = true;
    if (m_saveJob != 0) engine().jobs().finish({m_saveJob});
    Controller::onDestroy();
}

Picture AvatarController::capture(const RectI& window) {
    auto composed = composeFigure(window);
    return composed ? cropToVisible(engine().readTarget(composed)).picture : Picture{};
}

std::shared_ptr<platform::Texture> AvatarController::composeFigure(const RectI& window) {
    // Only the figure is drawn (the controls, windows and backdrop are not under GO_Avatar), and
    // only the part of the window it covers: everything else would come out transparent anyway.
    // The rectangle counts rows from the bottom; the window's pixels count them from the top.
    Node& figure = *m_view.GO_Avatar;
    const int windowHeight = engine().platform().renderer().outputHeight();
    RectI area{window.x, windowHeight - window.y - window.h, window.w, window.h};
    auto bounds = engine().drawnBounds(figure);
    if (!bounds) return nullptr;
    const int x0 = std::max(area.x, bounds->x), y0 = std::max(area.y, bounds->y);
    const int x1 = std::min(area.x + area.w, bounds->x + bounds->w), y1 = std::min(area.y + area.h, bounds->y + bounds->h);
    if (x1 <= x0 || y1 <= y0) return nullptr;
    // The figure's layers are composed once into a transparent target, whose pixels are the
    // figure's colour and alpha as they are: one drawing and one read-back.
    return engine().composeSubtree(figure, RectI{x0, y0, x1 - x0, y1 - y0});
}

} // namespace bb::avatar
