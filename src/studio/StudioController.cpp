#include "studio/StudioController.h"

#include "assets/Pictures.h"
#include "base/Check.h"
#include "base/Log.h"
#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "core/TitleField.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "studio/FrameTiming.h"
#include "studio/MovieRecord.h"
#include "studio/Rows.h"
#include "studio/SceneStage.h"
#include "studio/StudioExport.h"
#include "tutorial/MTutorialController.h"
#include "widgets/RowName.h"
#include "windows/MoreAppsController.h"
#include "windows/SettingController.h"

#include <algorithm>

namespace bb::studio {

using core::dressTitleField;
using core::tr;
using engine::Node;

namespace {

/// Distance between the rows of the list (the layout's step).
constexpr float kRowStep = 350;
/// Height of the new-movie button's place at the top of the list (child 0 of the content).
constexpr float kListTop = 20;
/// The rows the list shows at a time; the pictures go to them and the one beside.
constexpr int kRowsShown = 6;

std::size_t indexOf(AutoAdvance a) { return static_cast<std::size_t>(numberOf(a)); }

/// The global object keeps the option as its number; a stored number out of range is the
/// nearest one in range.
AutoAdvance autoAdvanceOf(int stored) { return static_cast<AutoAdvance>(std::clamp(stored, 0, 3)); }

AutoAdvance following(AutoAdvance a) { return static_cast<AutoAdvance>((indexOf(a) + 1) % 4); }

} // namespace

StudioController::StudioController() = default;
StudioController::~StudioController() = default;

// ---- Binding and start ----

void StudioController::bind() {
    m_view = views::StudioView::bind(*this, *this);
    m_view.GO_WindowEdit->setHost(*this);
    m_view.GO_WindowInfo->setAnswers(*this, *m_view.GO_WindowEdit);
    m_view.SR_Movie->onScrolled = [this](Vec2) { showRowsInView(); };
}

void StudioController::start() {
    auto& platform = engine().platform();
    platform.device().setKeepAwake(true);
    m_global = core::Singleton::instance;
    m_global->playMusic();

    for (Node* n : {&m_view.GO_WindowSetting->node(), &m_view.GO_WindowTutorial->node(),
                    &m_view.GO_WindowMoreApps->node(), &m_view.GO_WindowEdit->node(), &m_view.GO_WindowInfo->node(),
                    m_view.GO_MenuPanel, m_view.GO_SubMenu, m_view.GO_Page, m_view.GO_UI_Interval,
                    m_view.GO_NextFrame, m_view.GO_Canvas_Background, m_view.GO_RecordingBackground,
                    m_view.GO_Recording})
        n->setActive(false);
    m_movie = MovieData{};
    m_frame.reset();
    m_files = std::make_unique<MovieFiles>(platform.device().dataDir());
    m_stage = makeSceneStage(engine(), {m_view.GO_CanvasBackground, m_view.GO_Background, m_view.GO_Scene,
                                        m_view.GO_Cartoon, m_view.GO_Font, m_view.GO_Drag, m_view.GO_CanvasSurround});
    m_export = std::make_unique<StudioExport>(
        *this, *m_stage,
        StudioExport::Nodes{m_view.GO_Canvas_Background, m_view.GO_Canvas, m_view.GO_UI_Interval,
                            m_view.GO_RecordingBackground, m_view.GO_Recording, m_view.Txt_Recording,
                            m_view.Txt_Progress});

    m_options = {m_global->movieFade(), m_global->moviePage(), autoAdvanceOf(m_global->movieAuto())};
    setOptionIcons();

    if (m_global->tutorialPending(core::Book::Studio)) {
        m_global->setTutorialPending(core::Book::Studio, false);
        m_view.GO_WindowTutorial->open();
    }
    loadMovieList();
}

void StudioController::onDestroy() {
    stopAuto();
    // An export still running is dropped with its worker; nothing was saved yet.
    m_export.reset();
    if (m_stage) m_stage->clear();
    m_rows.clear();
    engine::Controller::onDestroy();
}

void StudioController::update() {
    if (!engine().input().backPressed() || exporting()) return;
    // The windows answer the back key themselves while they are shown.
    if (m_menuOpen) closeMenu();
}

// ---- The list ----

StudioController::MovieRow StudioController::makeRow(int number, const std::string& title, Thumbnail thumbnail) {
    Node& node = engine().screens().instantiate(views::ScrollMovieRow::kTemplate, *m_view.GO_Content);
    node.setName(widgets::rowName(static_cast<std::size_t>(number)));
    MovieRow row{&node, views::ScrollMovieRow::bind(*this, node), std::move(thumbnail)};
    row.view.IF_Title->setText(title);
    dressTitleField(*row.view.IF_Title, "studio.titleHint", m_view.GO_Sounds);
    // Each button tells which row it belongs to at the moment it is pressed, by the row's name.
    tellRowFirst(node, [this](Node& r) { m_pressed = widgets::rowNumberOf(r.name()); });
    return row;
}

StudioController::MovieRow& StudioController::addRow(int number, const std::string& title, Thumbnail thumbnail) {
    m_rows.push_back(makeRow(number, title, std::move(thumbnail)));
    return m_rows.back();
}

const Thumbnail& StudioController::rowThumbnail(int movie) const {
    static const Thumbnail none;
    if (!BB_REQUIRE(movie >= 0 && movie < movieCount(), "no row of movie " + std::to_string(movie))) return none;
    return m_rows[static_cast<std::size_t>(movie)].thumbnail;
}

void StudioController::showThumbnail(int k, bool on) {
    if (k < 0 || k >= movieCount()) return;
    MovieRow& row = m_rows[static_cast<std::size_t>(k)];
    showRowThumbnail(*row.view.Img_Thumbnail, row.thumbnail, on);
}

void StudioController::showNewest() {
    const int count = movieCount();
    for (int k = 0; k < count; ++k) showThumbnail(k, k >= std::max(0, count - kRowsShown));
}

void StudioController::placeRows() {
    // Child 0 of the content is the new-movie button; row k sits at child position count − k.
    const int count = movieCount();
    for (int k = 0; k < count; ++k)
        m_rows[static_cast<std::size_t>(k)].node->setSiblingIndex(static_cast<std::size_t>(count - k));
    Node& content = *m_view.GO_Content;
    for (std::size_t i = 0; i < content.childCount(); ++i) {
        Node& child = content.child(i);
        child.setAnchor({0.5f, 1});
        child.setPosition(Vec2{0, -kListTop - kRowStep * (static_cast<float>(i) + 0.5f)});
    }
    content.setSize({content.size().x, kListTop * 2 + kRowStep * static_cast<float>(content.childCount())});
}

void StudioController::renameRows() {
    for (std::size_t k = 0; k < m_rows.size(); ++k) m_rows[k].node->setName(widgets::rowName(k));
}

void StudioController::loadMovieList() {
    for (MovieRow& row : m_rows) row.node->destroy();
    m_rows.clear();
    // Listing renumbered the folder, so the entries are 0 .. n − 1 in order.
    for (auto& movie : m_files->list()) {
        addRow(movieCount(), movie.title, std::move(movie.thumbnail));
        showThumbnail(movieCount() - 1, false);
    }
    placeRows();
    showNewest();
    m_rowsScrolled = 0;
}

void StudioController::editorClosed(EditOutcome outcome) {
    if (outcome == EditOutcome::Unsaved) return;
    const int n = m_global->handOver().movie;
    auto movie = m_files->read(n);
    auto png = movie ? thumbnailOf(*movie) : Result<Thumbnail>(movie.error());
    if (!png) {
        // The file just written does not read back: it is kept aside, never shown half-made.
        m_files->setAside(n, png.error().message);
        if (outcome == EditOutcome::MovieSaved) {
            dropRow(n);
        } else {
            if (const int files = m_files->renumber(); files != movieCount())
                log::warn("studio: " + std::to_string(files) + " movie files for " + std::to_string(movieCount()) +
                          " rows");
            renameRows();
        }
        m_view.GO_WindowInfo->tell(Notice::MovieFileError);
        return;
    }
    const std::string title = titleOf(*movie);
    if (outcome == EditOutcome::NewMovieSaved) {
        addRow(n, title, *png);
        showThumbnail(movieCount() - 1, true);
        placeRows();
        showNewest();
    } else if (n >= 0 && n < movieCount()) {
        MovieRow& row = m_rows[static_cast<std::size_t>(n)];
        row.thumbnail = *png;
        showThumbnail(n, true);
        row.view.IF_Title->setText(title);
    }
}

void StudioController::dropRow(int n) {
    if (n < 0 || n >= movieCount()) return;
    // The next scroll gives the pictures out again.
    --m_rowsScrolled;
    m_rows[static_cast<std::size_t>(n)].node->destroy();
    m_rows.erase(m_rows.begin() + n);
    if (const int files = m_files->renumber(); files != movieCount())
        log::warn("studio: " + std::to_string(files) + " movie files for " + std::to_string(movieCount()) + " rows");
    renameRows();
    placeRows();
    showRowsInView();
}

void StudioController::deleteMovie(int movie) {
    if (auto removed = m_files->remove(movie); !removed)
        log::error("studio: movie " + std::to_string(movie) + " could not be deleted: " + removed.error().message);
    dropRow(movie);
}

bool StudioController::rowFileThere(int n) {
    if (m_files->has(n)) return true;
    m_view.GO_WindowInfo->tell(Notice::MovieFileError);
    dropRow(n);
    return false;
}

std::optional<MovieData> StudioController::readRowMovie(int n) {
    if (!rowFileThere(n)) return std::nullopt;
    // A movie that does not read whole is set aside with its row.
    auto movie = m_files->read(n);
    if (!movie) {
        m_files->setAside(n, movie.error().message);
        m_view.GO_WindowInfo->tell(Notice::MovieFileError);
        dropRow(n);
        return std::nullopt;
    }
    return std::move(*movie);
}

// ---- The list's buttons ----

void StudioController::onClickAddMovie() {
    if (movieCount() >= m_global->movieSaveMax()) {
        m_view.GO_WindowInfo->tell(Notice::MoviesFull);
        return;
    }
    m_global->handOver().movie = movieCount();
    m_view.GO_Sounds->playClick();
    m_view.GO_WindowEdit->openMovie(std::nullopt);
}

void StudioController::onClickEdit() {
    const int n = m_pressed;
    m_global->handOver().movie = n;
    m_view.GO_Sounds->playClick();
    // The editor reads the movie before it shows anything; a file that cannot be read is set
    // aside with its row, and the editor never opens half-filled.
    limits::Trimmed trimmed;
    auto movie = m_files->read(n, &trimmed);
    if (!movie) {
        if (m_files->has(n)) m_files->setAside(n, movie.error().message);
        m_view.GO_WindowInfo->tell(Notice::MovieFileError);
        dropRow(n);
        return;
    }
    m_view.GO_WindowEdit->openMovie(std::move(*movie));
    // A movie with more frames than a movie holds opens with its first ones; the file keeps the
    // rest until the child saves, so the child is told before deciding.
    if (trimmed.frames > 0) m_view.GO_WindowInfo->tell(Notice::MovieShortened, m_global->maxFrameCount());
}

void StudioController::onClickCopy() {
    const int n = m_pressed;
    if (!rowFileThere(n)) return;
    if (movieCount() >= m_global->movieSaveMax()) {
        m_view.GO_WindowInfo->tell(Notice::CopyFull);
        return;
    }
    if (auto copied = m_files->copy(n); !copied) {
        log::error("studio: movie " + std::to_string(n) + " could not be copied: " + copied.error().message);
        m_view.GO_WindowInfo->tell(Notice::CopyFull);
        return;
    }
    m_view.GO_Sounds->playClick();
    const MovieRow& source = m_rows[static_cast<std::size_t>(n)];
    const std::string title = source.view.IF_Title->text();
    // The copy's row shows its picture when its source's does.
    const bool shown = source.view.Img_Thumbnail->node().activeSelf();
    m_rows.insert(m_rows.begin() + n, makeRow(n, title, source.thumbnail));
    renameRows();
    placeRows();
    showThumbnail(n, shown);
    if (movieCount() > 2) startRoutine(glideToNextRow());
    m_view.GO_WindowInfo->tell(Notice::MovieCopied);
}

void StudioController::onClickDelete() {
    const int n = m_pressed;
    if (!rowFileThere(n)) return;
    m_view.GO_Sounds->playClick();
    m_view.GO_WindowInfo->askDeleteMovie(n);
}

bool StudioController::exporting() const { return m_export && m_export->busy(); }

void StudioController::onClickExport() {
    const int n = m_pressed;
    if (m_playing || m_curtain == Curtain::Falling || exporting()) return;
    // Where videos can be made the child chooses; elsewhere a GIF it is.
    if (!StudioExport::videoAvailable()) {
        startExport(n, false, true);
        return;
    }
    // The question comes only for a movie that can go out: one that reads whole, with the
    // gallery permission granted.
    if (!readRowMovie(n)) return;
    if (!m_export->permitted()) {
        m_view.GO_WindowInfo->tellExport(false, capture::MediaSaver::permissionFailed(m_global->language()).text);
        return;
    }
    m_view.GO_Sounds->playClick();
    m_view.GO_WindowInfo->askExportFormat(n);
}

void StudioController::exportMovie(int movie, bool video) { startExport(movie, video, false); }

void StudioController::startExport(int n, bool video, bool click) {
    if (m_playing || m_curtain == Curtain::Falling || exporting()) return;
    // Nothing is saved for a movie that is gone or does not read whole.
    auto movie = readRowMovie(n);
    if (!movie) return;
    const int language = m_global->language();
    if (!m_export->permitted()) {
        m_view.GO_WindowInfo->tellExport(false, capture::MediaSaver::permissionFailed(language).text);
        return;
    }
    if (click) m_view.GO_Sounds->playClick();
    m_export->start(
        std::move(*movie), m_options, language,
        [this](const capture::MediaSaver::Outcome& o) {
            m_view.GO_WindowInfo->tellExport(o.message != capture::CaptureMessage::SaveFailed, o.text);
        },
        video ? ExportFormat::Video : ExportFormat::Gif);
}

void StudioController::shareExport() {
    const int language = m_global->language();
    if (auto shared = m_export->shareSaved(language); !shared) {
        log::warn("share: " + shared.error().message);
        m_view.GO_WindowInfo->tellExport(false, std::string(core::tr("capture.shareFailed", language)));
    }
}

void StudioController::callbackEnterTitle(const std::string& text) {
    const int n = m_pressed;
    if (!rowFileThere(n)) return;
    if (auto saved = m_files->retitle(n, text); !saved) {
        log::error("studio: the title of movie " + std::to_string(n) + " could not be stored: " + saved.error().message);
        m_view.GO_WindowInfo->tell(Notice::MovieFileError);
    }
}

// ---- Playback ----

void StudioController::onClickPlay() {
    const int n = m_pressed;
    if (m_playing || m_curtain == Curtain::Falling) return;
    auto movie = readRowMovie(n);
    if (!movie) return;
    m_view.GO_Sounds->playClick();
    m_shownFrames = 0;
    m_step = 1;
    m_holdLeft = 0;
    setPaused(false);
    m_movie = std::move(*movie);
    m_playing = true;
    m_stage->prepare(framesOf(m_movie)[0]);
    curtainIn();
}

void StudioController::curtainIn(float seconds) {
    // Until the change it covers has happened, taps would change the frame twice behind it.
    m_curtain = Curtain::Falling;
    Node& curtain = *m_view.GO_UI_Interval;
    curtain.setActive(true);
    engine().tweens().kill(curtain);
    engine().tweens().fade(curtain, curtain.opacity(), 1,
                           {.duration = seconds, .onComplete = [this] { curtainClosed(); }});
}

void StudioController::curtainOut(float seconds) {
    m_curtain = Curtain::Rising;
    Node& curtain = *m_view.GO_UI_Interval;
    engine().tweens().kill(curtain);
    engine().tweens().fade(curtain, curtain.opacity(), 0,
                           {.duration = seconds, .onComplete = [this] { curtainOpened(); }});
}

void StudioController::curtainOpened() {
    m_curtain = Curtain::Open;
    m_view.GO_UI_Interval->setActive(false);
}

void StudioController::setPageText(int shown) {
    m_view.Txt_PageNumber->setText(std::to_string(shown) + " / " + std::to_string(frameCountOf(m_movie)));
}

void StudioController::showList(bool on) {
    m_view.GO_Canvas_Background->setActive(!on);
    m_view.GO_NextFrame->setActive(!on);
    for (Node* n : {m_view.GO_UI_Background, m_view.GO_UI_Top, m_view.GO_UI_ScrollView, m_view.GO_UI_Menu})
        n->setActive(on);
}

void StudioController::curtainClosed() {
    m_curtain = Curtain::Rising;
    const int frames = frameCountOf(m_movie);
    const int step = std::exchange(m_step, 1);
    if (m_shownFrames == 0) {
        // The start: the canvas replaces the list behind the curtain.
        showList(false);
        if (m_options.pageNumber) m_view.GO_Page->setActive(true);
        showFrameAt(0);
        // The hold runs from the change, with fade or without.
        startHold();
    } else if (step > 0 && m_shownFrames >= frames) {
        // The end: the list comes back.
        stopAuto();
        setPaused(false);
        showList(true);
        m_view.GO_Page->setActive(false);
        m_stage->clear();
        m_frame.reset();
        m_playing = false;
    } else {
        showFrameAt(std::clamp(m_shownFrames - 1 + step, 0, frames - 1));
        startHold();
    }
    curtainOut();
}

void StudioController::showFrameAt(int index) {
    const FrameList& movie = framesOf(m_movie);
    const int frames = static_cast<int>(movie.size());
    if (index < 0 || index >= frames) return;
    m_frame = movie[static_cast<std::size_t>(index)];
    m_stage->show(m_frame);
    m_shownFrames = index + 1;
    // The next frame's pictures are made while this one shows.
    if (m_shownFrames < frames) m_stage->prepare(movie[static_cast<std::size_t>(m_shownFrames)]);
    if (m_options.pageNumber) setPageText(m_shownFrames);
}

void StudioController::changeFrame(int step) {
    stopAuto();
    m_holdLeft = 0;
    const int frames = frameCountOf(m_movie);
    const int target = m_shownFrames - 1 + step;
    if (target >= frames) {
        // After the last frame the list comes back behind the curtain, paused or not.
        setPaused(false);
        curtainIn();
        return;
    }
    if (m_options.fade && !m_paused) {
        m_step = step;
        // Going back, the earlier frame's pictures are made while the curtain falls.
        if (step < 0) m_stage->prepare(framesOf(m_movie)[static_cast<std::size_t>(target)]);
        curtainIn();
        return;
    }
    // Paused, a step shows its frame at once and its hold waits for the clock to run again.
    showFrameAt(target);
    startHold();
}

bool StudioController::acceptsStep() const {
    // A tap while the curtain moves would change the frame twice behind it (or, paused, under a
    // curtain that stands still until the clock runs again).
    return m_playing && m_curtain == Curtain::Open;
}

void StudioController::onClickNextFrame() {
    if (!acceptsStep()) return;
    m_view.GO_Sounds->playClick();
    changeFrame(1);
}

void StudioController::onClickPreviousFrame() {
    if (!acceptsStep()) return;
    m_view.GO_Sounds->playClick();
    // At the first frame there is nothing before it: the frame and its clock go on as they were.
    if (m_shownFrames <= 1) return;
    changeFrame(-1);
}

void StudioController::onClickPause() {
    if (!m_playing) return;
    m_view.GO_Sounds->playClick();
    setPaused(!m_paused);
    Node& curtain = *m_view.GO_UI_Interval;
    if (m_paused) {
        // The clock stops: the hold keeps what is left of it, the curtain stays where it is.
        if (m_auto) m_holdLeft = std::max(0.0, m_autoEnds - engine().time().time);
        stopAuto();
        if (m_curtain != Curtain::Open) engine().tweens().kill(curtain);
        return;
    }
    // The clock runs again from where it stopped; the curtain finishes its move in the time left.
    if (m_curtain == Curtain::Falling) curtainIn(kCurtainSeconds * (1 - curtain.opacity()));
    else if (m_curtain == Curtain::Rising) curtainOut(kCurtainSeconds * curtain.opacity());
    if (m_holdLeft > 0) startAuto(std::exchange(m_holdLeft, 0));
}

void StudioController::setPaused(bool paused) {
    m_paused = paused;
    // The button shows what a tap does: pause while playing, play while paused.
    m_view.GO_ButtonPause_Icon->get<engine::Image>()->setPicture(paused ? pic::ui::kIconPlay : pic::ui::kIconPause);
}

void StudioController::startHold() {
    const double seconds = playbackSeconds(m_movie, m_shownFrames - 1, m_options.autoAdvance);
    if (seconds <= 0) return;
    if (m_paused) m_holdLeft = seconds;
    else startAuto(seconds);
}

void StudioController::startAuto(double seconds) {
    stopAuto();
    m_autoEnds = engine().time().time + seconds;
    m_auto = startRoutine(autoNextFrame(seconds));
}

void StudioController::stopAuto() {
    if (m_auto) routines().stop(m_auto);
    m_auto = 0;
}

engine::Routine StudioController::autoNextFrame(double seconds) {
    co_await engine::waitSeconds(seconds);
    m_auto = 0;
    changeFrame(1);
}

// ---- Options ----

void StudioController::setOptionIcons() {
    m_view.Img_Fade->setPicture(m_options.fade ? pic::numbered::kFadeOn : pic::numbered::kFadeOff);
    m_view.Img_Page->setPicture(m_options.pageNumber ? pic::numbered::kPageOn : pic::numbered::kPageOff);
    m_view.Img_Auto->setPicture(pic::numbered::kAutoAdvance[indexOf(m_options.autoAdvance)]);
}

void StudioController::onClickFade() {
    m_view.GO_Sounds->playClick();
    m_options.fade = !m_options.fade;
    setOptionIcons();
    m_global->setMovieFade(m_options.fade);
}

void StudioController::onClickPage() {
    m_view.GO_Sounds->playClick();
    m_options.pageNumber = !m_options.pageNumber;
    setOptionIcons();
    m_global->setMoviePage(m_options.pageNumber);
}

void StudioController::onClickAuto() {
    m_view.GO_Sounds->playClick();
    m_options.autoAdvance = following(m_options.autoAdvance);
    setOptionIcons();
    m_global->setMovieAuto(numberOf(m_options.autoAdvance));
}

// ---- The menu and leaving ----

void StudioController::setMenuTexts() {
    const int language = m_global->language();
    m_view.Txt_Settings->setText(std::string(tr("menu.setting", language)));
    m_view.Txt_Tutorial->setText(std::string(tr("menu.tutorial", language)));
    m_view.Txt_MoreApps->setText(std::string(tr("menu.moreGames", language)));
    m_view.Txt_Exit->setText(std::string(tr("menu.leaveGame", language)));
}

void StudioController::onClickMenu() {
    m_view.GO_Sounds->playClick();
    if (!m_menuOpen) setMenuTexts();
    m_menuOpen = !m_menuOpen;
    m_view.GO_MenuPanel->setActive(m_menuOpen);
    m_view.GO_SubMenu->setActive(m_menuOpen);
}

void StudioController::closeMenu() {
    m_menuOpen = false;
    m_view.GO_MenuPanel->setActive(false);
    m_view.GO_SubMenu->setActive(false);
}

void StudioController::onClickSetting() {
    m_view.GO_Sounds->playClick();
    closeMenu();
    m_view.GO_WindowSetting->open();
}

void StudioController::onClickTutorial() {
    m_view.GO_Sounds->playClick();
    closeMenu();
    m_view.GO_WindowTutorial->open();
}

void StudioController::onClickMoreApps() {
    m_view.GO_Sounds->playClick();
    closeMenu();
    m_view.GO_WindowMoreApps->open();
}

void StudioController::onClickExit() {
    closeMenu();
    m_view.GO_WindowInfo->askLeaveToMenu();
}

void StudioController::onClickScene() {
    m_view.GO_Sounds->playClick();
    m_view.GO_WindowInfo->askLeaveToScene();
}

void StudioController::leaveTo(core::Destination to) {
    if (m_leaving) return;
    m_leaving = true;
    m_global->goTo(to);
}

// ---- Scrolling ----

void StudioController::showRowsInView() {
    const int count = movieCount();
    if (count < kRowsShown) return;
    const int a = static_cast<int>(m_view.GO_Content->position().y / kRowStep);
    if (a == m_rowsScrolled) return;
    for (int k = 0; k < count; ++k) showThumbnail(k, false);
    // The content moves up as the list scrolls down, towards the older movies.
    const RowsInView shown = rowsInView(count, kRowsShown, a);
    for (int k = shown.last; k >= shown.first; --k) showThumbnail(k, true);
    m_rowsScrolled = a;
}

engine::Routine StudioController::glideToNextRow() {
    Node& content = *m_view.GO_Content;
    const Vec3 from = content.position();
    const Vec3 to{from.x, from.y + kRowStep, 0};
    float t = 0;
    while (t < 1) {
        const float w = 1 - (1 - t) * (1 - t);
        content.setPosition(Vec3{from.x + (to.x - from.x) * w, from.y + (to.y - from.y) * w, 0});
        co_await engine::nextFrame();
        t += 5 * engine().time().realDelta;
    }
    content.setPosition(to);
    showRowsInView();
}

void StudioController::onClickScrollReset() {
    m_view.GO_Sounds->playClick();
    startRoutine(scrollToTop());
}

engine::Routine StudioController::scrollToTop() {
    engine::ScrollView& list = *m_view.SR_Movie;
    const Vec2 from = list.normalizedPosition();
    const Vec2 to{0, 1};
    float elapsed = 0;
    while (elapsed < 0.2f) {
        const float w = std::clamp(elapsed / 0.2f, 0.0f, 1.0f);
        list.setNormalizedPosition({from.x + (to.x - from.x) * w, from.y + (to.y - from.y) * w});
        elapsed += engine().time().delta;
        co_await engine::nextFrame();
    }
    list.setNormalizedPosition(to);
    showRowsInView();
}

} // namespace bb::studio
