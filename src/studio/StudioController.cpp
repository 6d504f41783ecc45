#include "studio/StudioController.h"

#include "base/Log.h"
#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "core/TitleField.h"
#include "core/WindowController.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "windows/MoreAppsController.h"
#include "windows/SettingController.h"
#include "studio/EditController.h"
#include "studio/MInfoController.h"
#include "studio/SceneStage.h"
#include "studio/StudioExport.h"
#include "studio/Thumbnails.h"
#include "widgets/RowName.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace bb {

using core::Singleton;
using core::SoundsController;
using core::WindowController;
using core::tr;
using core::dressTitleField;
using windows::SettingController;
using windows::MoreAppsController;

using engine::Node;

namespace {

int rowNumber(const Node& row) { return rowNumberOf(row.name()); }

constexpr const char* kOptionIcons[] = {"SA_UI/151", "SA_UI/152", "SA_UI/153", "SA_UI/154"};
constexpr double kAutoSeconds[] = {0, 1, 3, 6};
/// Height of the new-movie button's place at the top of the list (child 0 of the content).
constexpr float kListTop = 20;

} // namespace

StudioController::StudioController() = default;
StudioController::~StudioController() = default;

// ---- Binding and start ----

void StudioController::bind() {
    auto text = [this](const char* name) {
        auto* t = find(name).get<engine::Text>();
        if (!t) throw engine::BindError(std::string("studio: ") + name + " has no text");
        return t;
    };
    auto picture = [this](const char* name) {
        auto* i = find(name).get<engine::Image>();
        if (!i) throw engine::BindError(std::string("studio: ") + name + " has no picture");
        return i;
    };
    SC_Sounds = &controller<SoundsController>("GO_Sounds");
    GO_ButtonMenu = &find("GO_ButtonMenu");
    GO_SubMenu = &find("GO_SubMenu");
    GO_MenuPanel = &find("GO_MenuPanel");
    MIC_Controller = &controller<MInfoController>("GO_WindowInfo");
    MIC_Controller->SC_Controller = this;
    EC_Controller = &controller<EditController>("GO_WindowEdit");
    EC_Controller->SC_Controller = this;
    EC_Controller->MIC_Controller = MIC_Controller;
    MIC_Controller->E_Controller = EC_Controller;
    GO_Content = &find("GO_Content");
    SR_Movie = find("SR_Movie").get<engine::ScrollView>();
    if (!SR_Movie) throw engine::BindError("studio: SR_Movie is no scroll view");
    GO_WindowSetting = &controller<SettingController>("GO_WindowSetting");
    GO_WindowMoreApps = &controller<MoreAppsController>("GO_WindowMoreApps");
    GO_WindowTutorial = &controller<WindowController>("GO_WindowTutorial");
    GO_WindowEdit = &EC_Controller->node();
    GO_WindowInfo = &MIC_Controller->node();
    Txt_Settings = text("Txt_Settings");
    Txt_Tutorial = text("Txt_Tutorial");
    Txt_MoreApps = text("Txt_MoreApps");
    Txt_Exit = text("Txt_Exit");
    GO_Page = &find("GO_Page");
    Txt_PageNumber = text("Txt_PageNumber");
    Img_Fade = picture("Img_Fade");
    Img_Page = picture("Img_Page");
    Img_Auto = picture("Img_Auto");
    GO_UI_Background = &find("GO_UI_Background");
    GO_UI_Top = &find("GO_UI_Top");
    GO_UI_ScrollView = &find("GO_UI_ScrollView");
    GO_UI_Menu = &find("GO_UI_Menu");
    GO_UI_Interval = &find("GO_UI_Interval");
    GO_NextFrame = &find("GO_NextFrame");
    GO_Canvas_Background = &find("GO_Canvas_Background");
    GO_RecordingBackground = &find("GO_RecordingBackground");
    GO_Recording = &find("GO_Recording");
    Txt_Recording = text("Txt_Recording");
    Txt_Progress = text("Txt_Progress");

    handle("OnClickAddMovie", [this] { OnClickAddMovie(); });
    handle("OnClickNextFrame", [this] { OnClickNextFrame(); });
    handle("OnClickFade", [this] { OnClickFade(); });
    handle("OnClickPage", [this] { OnClickPage(); });
    handle("OnClickAuto", [this] { OnClickAuto(); });
    handle("OnClickMenu", [this] { OnClickMenu(); });
    handle("OnClickSetting", [this] { OnClickSetting(); });
    handle("OnClickTutorial", [this] { OnClickTutorial(); });
    handle("OnClickMoreApps", [this] { OnClickMoreApps(); });
    handle("OnClickExit", [this] { OnClickExit(); });
    handle("OnClickScene", [this] { OnClickScene(); });
    handle("OnClickScrollReset", [this] { OnClickScrollReset(); });
    // The row template's buttons name these; each row rewires its own to know which row it is.
    for (const char* h : {"OnClickPlay", "OnClickEdit", "OnClickCopy", "OnClickDelete", "OnClickExport"})
        handle(h, [] {});
    handleString("CallbackEnterTitle", [](const std::string&) {});
    SR_Movie->onScrolled = [this](Vec2) { ScrollViewChanged(); };
}

void StudioController::start() {
    auto& platform = engine().platform();
    platform.device().setKeepAwake(true);
    S_Singleton = Singleton::instance;
    S_Singleton->playMusic();

    for (Node* n : {&GO_WindowSetting->node(), &GO_WindowTutorial->node(), &GO_WindowMoreApps->node(), GO_WindowEdit,
                    GO_WindowInfo, GO_MenuPanel, GO_SubMenu, GO_Page, GO_UI_Interval, GO_NextFrame,
                    GO_Canvas_Background, GO_RecordingBackground, GO_Recording})
        n->setActive(false);
    MD_Data = MovieData{};
    SSD_Data.reset();
    m_files = std::make_unique<studio::MovieFiles>(platform.device().dataDir());
    m_stage = makeSceneStage(engine(), *this);
    m_export = std::make_unique<StudioExport>(
        *this, *m_stage,
        StudioExport::Nodes{GO_Canvas_Background, GO_UI_Interval, GO_RecordingBackground, GO_Recording, Txt_Recording,
                            Txt_Progress});

    bMovieFade = S_Singleton->movieFade();
    bMoviePage = S_Singleton->moviePage();
    iMovieAuto = std::clamp(S_Singleton->movieAuto(), 0, 3);
    setOptionIcons();

    if (S_Singleton->tutorialPending(core::Book::Studio)) {
        S_Singleton->setTutorialPending(core::Book::Studio, false);
        GO_WindowTutorial->open();
    }
    LoadMovieList();
}

void StudioController::onDestroy() {
    stopAuto();
    // An export still running is dropped with its worker; nothing was saved yet.
    m_export.reset();
    if (m_stage) m_stage->Clear();
    L_MovieSprite.clear();
    engine::Controller::onDestroy();
}

void StudioController::update() {
    if (!engine().input().backPressed() || exporting()) return;
    // The windows answer the back key themselves while they are shown.
    if (bMenu) closeMenu();
}

// ---- The list ----

Node& StudioController::createRow(int number, const std::string& title) {
    Node& row = engine().screens().instantiate("Prefab/Scroll_Movie", *GO_Content);
    row.setName("Button_" + std::to_string(number));
    if (Node* field = titleNodeOf(row))
        if (auto* input = field->get<engine::TextInput>()) input->setText(title);
    wireRow(row);
    return row;
}

void StudioController::wireRow(Node& row) {
    // Each button tells which row it belongs to at the moment it is pressed, by the row's name.
    auto wire = [this, &row](std::size_t child, void (StudioController::*action)()) {
        if (child >= row.childCount()) return;
        if (auto* b = row.child(child).get<engine::Button>())
            b->onClick = [this, &row, action] {
                m_clicked = rowNumber(row);
                (this->*action)();
            };
    };
    wire(3, &StudioController::OnClickPlay);
    wire(4, &StudioController::OnClickEdit);
    wire(5, &StudioController::OnClickCopy);
    wire(6, &StudioController::OnClickDelete);
    if (Node* exportButton = row.find("Button_Export"))
        if (auto* b = exportButton->get<engine::Button>())
            b->onClick = [this, &row] {
                m_clicked = rowNumber(row);
                OnClickExport();
            };
    if (Node* field = titleNodeOf(row))
        if (auto* input = field->get<engine::TextInput>()) {
            dressTitleField(*input, "studio.titleHint", SC_Sounds);
            input->onEndEdit = [this, &row](const std::string& text) {
                m_clicked = rowNumber(row);
                CallbackEnterTitle(text);
            };
        }
}

engine::Image* StudioController::thumbnailOf(Node& row) {
    if (row.childCount() == 0 || row.child(0).childCount() == 0) return nullptr;
    return row.child(0).child(0).get<engine::Image>();
}

Node* StudioController::titleNodeOf(Node& row) { return row.childCount() > 2 ? &row.child(2) : nullptr; }

void StudioController::showThumbnail(int k, bool on) {
    if (k < 0 || k >= static_cast<int>(L_MovieButton.size())) return;
    if (engine::Image* image = thumbnailOf(*L_MovieButton[static_cast<std::size_t>(k)]))
        studio::showRowThumbnail(*image, L_MovieSprite[static_cast<std::size_t>(k)], on);
}

void StudioController::bindNewest() {
    for (int k = 0; k < iMovieCount; ++k) showThumbnail(k, k >= std::max(0, iMovieCount - iScrollMax));
}

void StudioController::placeRows() {
    // Child 0 of the content is the new-movie button; row k sits at child position count − k.
    for (int k = 0; k < iMovieCount; ++k)
        L_MovieButton[static_cast<std::size_t>(k)]->setSiblingIndex(static_cast<std::size_t>(iMovieCount - k));
    const float inter = static_cast<float>(iScrollItemInter);
    for (std::size_t i = 0; i < GO_Content->childCount(); ++i) {
        Node& child = GO_Content->child(i);
        child.setAnchor({0.5f, 1});
        child.setPosition(Vec2{0, -kListTop - inter * (static_cast<float>(i) + 0.5f)});
    }
    GO_Content->setSize({GO_Content->size().x, kListTop * 2 + inter * static_cast<float>(GO_Content->childCount())});
}

void StudioController::renameRows() {
    for (std::size_t k = 0; k < L_MovieButton.size(); ++k) L_MovieButton[k]->setName("Button_" + std::to_string(k));
}

void StudioController::LoadMovieList() {
    for (Node* row : L_MovieButton) row->destroy();
    L_MovieButton.clear();
    L_MovieSprite.clear();
    std::vector<studio::ListEntry> movies = m_files->List();
    iMovieCount = 0;
    for (auto& movie : movies) {
        // Listing renumbered the folder, so the entries are 0 .. n − 1 in order.
        MovieButtonCreate(0, std::move(movie.thumbnail), iMovieCount, movie.title);
    }
    placeRows();
    bindNewest();
    iScrollIndex = 0;
}

void StudioController::MovieButtonCreate(int iFlag, std::shared_ptr<const std::string> sImage,
                                         int iButtonName, const std::string& title) {
    Node& row = createRow(iButtonName, title);
    L_MovieButton.push_back(&row);
    L_MovieSprite.push_back(std::move(sImage));
    iMovieCount = static_cast<int>(L_MovieButton.size());
    showThumbnail(iMovieCount - 1, iFlag == 1);
}

void StudioController::MovieListReset(int iFlag) {
    if (iFlag == 0) return;
    const int n = S_Singleton->handOver().movie;
    auto movie = m_files->Read(n);
    auto png = movie ? studio::thumbnailOf(*movie) : Result<std::shared_ptr<const std::string>>(movie.error());
    if (!png) {
        // The file just written does not read back: it is kept aside, never shown half-made.
        m_files->SetAside(n, png.error().message);
        if (iFlag == 2) {
            dropRow(n);
        } else {
            iMovieCount = m_files->Reset();
            renameRows();
        }
        MIC_Controller->MovieFileError();
        return;
    }
    auto picture = std::move(*png);
    MD_Data = std::move(*movie);
    const std::string title = MD_Data.sMovieTitle.value_or(std::string());
    if (iFlag == 1) {
        MovieButtonCreate(1, picture, n, title);
        placeRows();
        bindNewest();
    } else if (n >= 0 && n < iMovieCount) {
        L_MovieSprite[static_cast<std::size_t>(n)] = picture;
        showThumbnail(n, true);
        if (Node* field = titleNodeOf(*L_MovieButton[static_cast<std::size_t>(n)]))
            if (auto* input = field->get<engine::TextInput>()) input->setText(title);
    }
}

void StudioController::dropRow(int n) {
    if (n < 0 || n >= static_cast<int>(L_MovieButton.size())) return;
    --iScrollIndex;
    L_MovieButton[static_cast<std::size_t>(n)]->destroy();
    L_MovieButton.erase(L_MovieButton.begin() + n);
    L_MovieSprite.erase(L_MovieSprite.begin() + n);
    iMovieCount = m_files->Reset();
    if (iMovieCount != static_cast<int>(L_MovieButton.size()))
        log::warn("studio: " + std::to_string(iMovieCount) + " movie files for " + std::to_string(L_MovieButton.size()) +
                  " rows");
    iMovieCount = static_cast<int>(L_MovieButton.size());
    renameRows();
    placeRows();
    ScrollViewChanged();
}

void StudioController::MovieListDelete(int iClickedIndex) { dropRow(iClickedIndex); }

void StudioController::MovieDelete(int iClickedIndex) {
    if (auto removed = m_files->Delete(iClickedIndex); !removed)
        log::error("studio: movie " + std::to_string(iClickedIndex) + " could not be deleted: " + removed.error().message);
    MovieListDelete(iClickedIndex);
}

// ---- Row buttons ----

void StudioController::OnClickAddMovie() {
    if (iMovieCount >= S_Singleton->movieSaveMax()) {
        MIC_Controller->MovieAddFull();
        return;
    }
    S_Singleton->handOver().movie = iMovieCount;
    SC_Sounds->playClick();
    EC_Controller->OpenMovie(std::nullopt);
}

void StudioController::OnClickEdit() {
    const int n = m_clicked;
    S_Singleton->handOver().movie = n;
    SC_Sounds->playClick();
    // The editor reads the movie before it shows anything; a file that cannot be read is set
    // aside with its row, and the editor never opens half-filled.
    limits::Trimmed trimmed;
    auto movie = m_files->Read(n, &trimmed);
    if (!movie) {
        if (m_files->Has(n)) m_files->SetAside(n, movie.error().message);
        MIC_Controller->MovieFileError();
        dropRow(n);
        return;
    }
    EC_Controller->OpenMovie(std::move(*movie));
    // A movie with more frames than a movie holds opens with its first ones; the file keeps the
    // rest until the child saves, so the child is told before deciding.
    if (trimmed.frames > 0) MIC_Controller->MovieShortened(S_Singleton->maxFrameCount());
}

void StudioController::OnClickCopy() {
    const int n = m_clicked;
    if (!m_files->Has(n)) {
        MIC_Controller->MovieFileError();
        MovieListDelete(n);
        return;
    }
    if (iMovieCount >= S_Singleton->movieSaveMax()) {
        MIC_Controller->MovieCopy(false);
        return;
    }
    if (auto copied = m_files->Copy(n); !copied) {
        log::error("studio: movie " + std::to_string(n) + " could not be copied: " + copied.error().message);
        MIC_Controller->MovieCopy(false);
        return;
    }
    SC_Sounds->playClick();
    std::string title;
    if (Node* field = titleNodeOf(*L_MovieButton[static_cast<std::size_t>(n)]))
        if (auto* input = field->get<engine::TextInput>()) title = input->text();
    Node& row = createRow(n, title);
    L_MovieButton.insert(L_MovieButton.begin() + n, &row);
    L_MovieSprite.insert(L_MovieSprite.begin() + n, L_MovieSprite[static_cast<std::size_t>(n)]);
    iMovieCount = static_cast<int>(L_MovieButton.size());
    renameRows();
    placeRows();
    // The copy's row shows its picture when its source's does.
    showThumbnail(n, thumbnailOf(*L_MovieButton[static_cast<std::size_t>(n + 1)])->node().activeSelf());
    if (iMovieCount > 2) startRoutine(LerpToScrollPosition());
    MIC_Controller->MovieCopy(true);
}

void StudioController::OnClickDelete() {
    const int n = m_clicked;
    if (m_files->Has(n)) {
        SC_Sounds->playClick();
        MIC_Controller->MovieDelete(n);
    } else {
        MIC_Controller->MovieFileError();
        MovieListDelete(n);
    }
}

bool StudioController::exporting() const { return m_export && m_export->busy(); }

void StudioController::OnClickExport() {
    const int n = m_clicked;
    if (m_playing || m_curtainBusy || exporting()) return;
    // Nothing is saved for a movie that is gone or does not read whole.
    auto movie = readRowMovie(n);
    if (!movie) return;
    const int language = S_Singleton->language();
    if (!m_export->permitted()) {
        MIC_Controller->ExportFailed(capture::MediaSaver::permissionFailed(language).text);
        return;
    }
    SC_Sounds->playClick();
    m_export->Start(std::move(*movie), bMovieFade, iMovieAuto, language, [this](const capture::MediaSaver::Outcome& o) {
        if (o.message == capture::CaptureMessage::SaveFailed) MIC_Controller->ExportFailed(o.text);
        else MIC_Controller->MovieExported(o.text);
    });
}

std::optional<MovieData> StudioController::readRowMovie(int n) {
    if (!m_files->Has(n)) {
        MIC_Controller->MovieFileError();
        MovieListDelete(n);
        return std::nullopt;
    }
    // A movie that does not read whole is set aside with its row.
    auto movie = m_files->Read(n);
    if (!movie) {
        m_files->SetAside(n, movie.error().message);
        MIC_Controller->MovieFileError();
        dropRow(n);
        return std::nullopt;
    }
    return std::move(*movie);
}

void StudioController::CallbackEnterTitle(const std::string& sText) {
    const int n = m_clicked;
    if (!m_files->Has(n)) {
        MIC_Controller->MovieFileError();
        MovieListDelete(n);
        return;
    }
    if (auto saved = m_files->Retitle(n, sText); !saved) {
        log::error("studio: the title of movie " + std::to_string(n) + " could not be stored: " + saved.error().message);
        MIC_Controller->MovieFileError();
    }
}

// ---- Playback ----

void StudioController::OnClickPlay() {
    const int n = m_clicked;
    if (m_playing || m_curtainBusy) return;
    auto movie = readRowMovie(n);
    if (!movie) return;
    SC_Sounds->playClick();
    iCurrentFrame = 0;
    MD_Data = std::move(*movie);
    m_playing = true;
    m_stage->Prepare((*MD_Data.L_FrameData)[0]);
    curtainIn();
}

void StudioController::curtainIn() {
    m_curtainBusy = true;  // until the change it covers has happened
    GO_UI_Interval->setActive(true);
    engine().tweens().kill(*GO_UI_Interval);
    engine().tweens().fade(*GO_UI_Interval, GO_UI_Interval->opacity(), 1,
                           {.duration = fInterval, .onComplete = [this] { CallbackFade(0); }});
}

void StudioController::curtainOut() {
    engine().tweens().kill(*GO_UI_Interval);
    engine().tweens().fade(*GO_UI_Interval, GO_UI_Interval->opacity(), 0,
                           {.duration = fInterval, .onComplete = [this] { CallbackFade(1); }});
}

void StudioController::setPageText(int shown) {
    const int frames = static_cast<int>(MD_Data.L_FrameData->size());
    Txt_PageNumber->setText(std::to_string(shown) + " / " + std::to_string(frames));
}

void StudioController::CallbackFade(int iFlag) {
    if (iFlag == 1) {
        GO_UI_Interval->setActive(false);
        return;
    }
    m_curtainBusy = false;
    const int frames = static_cast<int>(MD_Data.L_FrameData->size());
    if (iCurrentFrame == 0) {
        GO_Canvas_Background->setActive(true);
        GO_NextFrame->setActive(true);
        for (Node* n : {GO_UI_Background, GO_UI_Top, GO_UI_ScrollView, GO_UI_Menu}) n->setActive(false);
        if (bMoviePage) {
            GO_Page->setActive(true);
            setPageText(1);
        }
        NextFrame();
        if (bMovieFade && iMovieAuto > 0) startAuto();
    } else if (iCurrentFrame >= frames) {
        stopAuto();
        GO_Canvas_Background->setActive(false);
        GO_NextFrame->setActive(false);
        for (Node* n : {GO_UI_Background, GO_UI_Top, GO_UI_ScrollView, GO_UI_Menu}) n->setActive(true);
        GO_Page->setActive(false);
        m_stage->Clear();
        SSD_Data.reset();
        m_playing = false;
    } else {
        if (bMoviePage) setPageText(iCurrentFrame + 1);
        NextFrame();
        if (iMovieAuto > 0) startAuto();
    }
    curtainOut();
}

void StudioController::NextFrame() {
    const int frames = static_cast<int>(MD_Data.L_FrameData->size());
    if (!bMovieFade && iCurrentFrame >= frames) {
        stopAuto();
        curtainIn();
        return;
    }
    SSD_Data = (*MD_Data.L_FrameData)[static_cast<std::size_t>(iCurrentFrame)];
    m_stage->Show(SSD_Data);
    ++iCurrentFrame;
    // The next frame's pictures are made while this one shows.
    if (iCurrentFrame < frames) m_stage->Prepare((*MD_Data.L_FrameData)[static_cast<std::size_t>(iCurrentFrame)]);
    if (bMovieFade) return;
    if (bMoviePage) setPageText(iCurrentFrame);
    if (iMovieAuto > 0) startAuto();
}

void StudioController::OnClickNextFrame() {
    // A tap while the curtain falls would change the frame twice behind it.
    if (!m_playing || m_curtainBusy) return;
    SC_Sounds->playClick();
    if (iMovieAuto > 0) stopAuto();
    if (!bMovieFade) NextFrame();
    else curtainIn();
}

void StudioController::startAuto() {
    stopAuto();
    m_auto = startRoutine(AutoNextFrame());
}

void StudioController::stopAuto() {
    if (m_auto) routines().stop(m_auto);
    m_auto = 0;
}

engine::Routine StudioController::AutoNextFrame() {
    co_await engine::waitSeconds(kAutoSeconds[std::clamp(iMovieAuto, 0, 3)]);
    m_auto = 0;
    if (bMovieFade) curtainIn();
    else NextFrame();
}

// ---- Options ----

void StudioController::setOptionIcons() {
    Img_Fade->setPicture(bMovieFade ? "SA_UI/147" : "SA_UI/148");
    Img_Page->setPicture(bMoviePage ? "SA_UI/149" : "SA_UI/150");
    Img_Auto->setPicture(kOptionIcons[std::clamp(iMovieAuto, 0, 3)]);
}

void StudioController::OnClickFade() {
    SC_Sounds->playClick();
    bMovieFade = !bMovieFade;
    setOptionIcons();
    S_Singleton->setMovieFade(bMovieFade);
}

void StudioController::OnClickPage() {
    SC_Sounds->playClick();
    bMoviePage = !bMoviePage;
    setOptionIcons();
    S_Singleton->setMoviePage(bMoviePage);
}

void StudioController::OnClickAuto() {
    SC_Sounds->playClick();
    iMovieAuto = (iMovieAuto + 1) % 4;
    setOptionIcons();
    S_Singleton->setMovieAuto(iMovieAuto);
}

// ---- The menu and leaving ----

void StudioController::OnClickMenu() {
    SC_Sounds->playClick();
    if (!bMenu) {
        const int language = S_Singleton->language();
        Txt_Settings->setText(std::string(tr("menu.setting", language)));
        Txt_Tutorial->setText(std::string(tr("menu.tutorial", language)));
        Txt_MoreApps->setText(std::string(tr("menu.moreGames", language)));
        Txt_Exit->setText(std::string(tr("menu.leaveGame", language)));
    }
    bMenu = !bMenu;
    GO_MenuPanel->setActive(bMenu);
    GO_SubMenu->setActive(bMenu);
}

void StudioController::closeMenu() {
    bMenu = false;
    GO_MenuPanel->setActive(false);
    GO_SubMenu->setActive(false);
}

void StudioController::OnClickSetting() {
    SC_Sounds->playClick();
    closeMenu();
    GO_WindowSetting->open();
}

void StudioController::OnClickTutorial() {
    SC_Sounds->playClick();
    closeMenu();
    GO_WindowTutorial->open();
}

void StudioController::OnClickMoreApps() {
    SC_Sounds->playClick();
    closeMenu();
    GO_WindowMoreApps->open();
}

void StudioController::OnClickExit() {
    closeMenu();
    MIC_Controller->GoMain();
}

void StudioController::OnClickScene() {
    SC_Sounds->playClick();
    MIC_Controller->GoScene();
}

void StudioController::Exit() { leave(core::Destination::Menu); }
void StudioController::GoScene() { leave(core::Destination::Scene); }

void StudioController::leave(core::Destination to) {
    if (m_leaving) return;
    m_leaving = true;
    S_Singleton->goTo(to);
}

// ---- Scrolling ----

void StudioController::ScrollViewChanged() {
    if (iMovieCount < iScrollMax) return;
    const int a = static_cast<int>(GO_Content->position().y / static_cast<float>(iScrollItemInter));
    iScrollCurrent = a;
    if (a == iScrollIndex) return;
    for (int k = 0; k < iMovieCount; ++k) showThumbnail(k, false);
    // The content moves up as the list scrolls down, towards the older movies.
    int low = iMovieCount - iScrollMax - a;
    int high;
    if (low < 0) {
        high = iScrollMax;
        low = 0;
    } else {
        high = iMovieCount - a;
    }
    high = std::min(high, iMovieCount - 1);
    for (int k = high; k >= low; --k) showThumbnail(k, true);
    iScrollIndex = a;
}

engine::Routine StudioController::LerpToScrollPosition() {
    const Vec3 from = GO_Content->position();
    const Vec3 to{from.x, from.y + static_cast<float>(iScrollItemInter), 0};
    float t = 0;
    while (t < 1) {
        const float w = 1 - (1 - t) * (1 - t);
        GO_Content->setPosition(Vec3{from.x + (to.x - from.x) * w, from.y + (to.y - from.y) * w, 0});
        co_await engine::nextFrame();
        t += 5 * engine().time().realDelta;
    }
    GO_Content->setPosition(to);
    ScrollViewChanged();
}

void StudioController::OnClickScrollReset() {
    SC_Sounds->playClick();
    startRoutine(ScrollReset());
}

engine::Routine StudioController::ScrollReset() {
    const Vec2 from = SR_Movie->normalizedPosition();
    const Vec2 to{0, 1};
    float elapsed = 0;
    while (elapsed < 0.2f) {
        const float w = std::clamp(elapsed / 0.2f, 0.0f, 1.0f);
        SR_Movie->setNormalizedPosition({from.x + (to.x - from.x) * w, from.y + (to.y - from.y) * w});
        elapsed += engine().time().delta;
        co_await engine::nextFrame();
    }
    SR_Movie->setNormalizedPosition(to);
    ScrollViewChanged();
}

} // namespace bb
