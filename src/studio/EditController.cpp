/*
 * Runs the movie editor window: a row of stored scenes to pick from, and a column of frames that
 * makes up the movie being edited. A picked scene is read from disk, appended to the movie record
 * and given a frame row; moving, copying and deleting then change that record and its rows
 * together. Three sequences run in parallel by index: the row widgets, the record's frames and the
 * frame lengths, so an edit has to touch all three before rows are numbered and placed. A visit
 * starts with the window being shown, may save, and ends by reporting its outcome to the host when
 * the window is hidden.
 */
#include "studio/EditController.h"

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
#include "studio/MovieRecord.h"
#include "studio/Rows.h"
#include "widgets/RowName.h"

#include <algorithm>
#include <string>
#include <utility>

namespace bb::studio {

using core::dressTitleField;
using engine::Node;

namespace {

/// Distance between scene columns and between frame rows (the layout's steps).
constexpr float kSceneStep = 237;
constexpr float kFrameStep = 350;
/// Left edge of the first scene column, in content units.
constexpr float kSceneLeft = 12;
/// The scene columns the list shows at a time; the pictures go to them and the one beside.
constexpr int kScenesShown = 6;
/// The frame list's scroll thumb is never shorter than this (canvas units).
constexpr float kThumbShortest = 120;

} // namespace

EditController::EditController() = default;
EditController::~EditController() = default;

void EditController::bind() {
    bindWindow();
    m_view = views::EditView::bind(*this, *this);
    m_view.SR_Scene->onScrolled = [this](Vec2) { showScenesInView(); };
}

void EditController::start() { setUp(); }

// Reached from both start() and onWindowShown(), so whichever comes first does the work and the
// flag turns the later calls into no-ops. takeGlobal() has to precede the frame limit, which is
// read through global().
void EditController::setUp() {
    if (m_setUp) return;
    m_setUp = true;
    takeGlobal();
    m_maxFrames = global()->maxFrameCount();
    m_movie = MovieData{};
    m_files = std::make_unique<MovieFiles>(engine().platform().device().dataDir());
    loadSceneList();
}

// While the Info window is open the back key does not apply to the editor beneath it.
bool EditController::backKeyApplies() const { return openFlag() && !global()->windowOpen(core::Window::Info); }

void EditController::update() {
    WindowController::update();
    showScrollbar();
}

// The half unit of slack keeps content that equals the view's height, give or take float rounding,
// from counting as overflow.
bool EditController::scrollbarShown() const {
    return m_view.GO_FrameContent->size().y > m_view.SR_Frame->node().size().y + 0.5f;
}

void EditController::showScrollbar() {
    // The scroll bar shows only while the frames overflow their view.
    const bool overflow = scrollbarShown();
    Node& bar = *m_view.GO_FrameScrollbar;
    if (bar.activeSelf() != overflow) bar.setActive(overflow);
    if (!overflow) return;
    // The thumb is as long, within the groove, as the share of the frames in view, and never
    // shorter than a fingertip.
    Node& thumb = *m_view.Handle;
    const float groove = bar.size().y;
    // The share of the frames in view: a view of 700 over content of 1400 gives 0.5, so a groove
    // of 1000 gets a thumb of 500.
    const float shown = m_view.SR_Frame->node().size().y / m_view.GO_FrameContent->size().y;
    const float length = std::clamp(groove * shown, kThumbShortest, groove);
    thumb.setSize(Vec2{thumb.size().x, length});
    const float track = groove - length;
    // The normalized position is 0 at the bottom, and taking away 0.5 centres it on the groove.
    // With a track of 500 the thumb's offset runs from -250 at the bottom to +250 at the top.
    thumb.setPosition(Vec2{0, track * (m_view.SR_Frame->verticalNormalizedPosition() - 0.5f)});
}

// ---- Visits ----

void EditController::openMovie(std::optional<MovieData> movie) {
    // Stored before open(), because onWindowShown() tells a new movie from an existing one by
    // whether this holds a value.
    m_pending = std::move(movie);
    open();
}

// Begins a visit from a clean state. Frames left in m_movie are cleared first, then the record is
// either emptied or taken over from m_pending, and m_pending is reset so that the next visit does
// not see the same movie again.
void EditController::onWindowShown() {
    setUp();
    m_visiting = true;
    m_outcome = EditOutcome::Unsaved;
    clearFrames();
    // The studio hands over the record of an existing movie; a new one comes without.
    m_new = !m_pending;
    // Scrolls the frame list back to its top; x is kept as the layout has it.
    m_view.GO_FrameContent->setPosition(Vec3{m_view.GO_FrameContent->position().x, 0, 0});
    dressTitleField(*m_view.IF_Title, "studio.titleHint", sounds());
    if (m_new) {
        m_view.IF_Title->setText("");
        m_movie = MovieData{};
    } else {
        m_movie = std::move(*m_pending);
        m_view.IF_Title->setText(titleOf(m_movie));
        const FrameList& frames = framesOf(m_movie);
        for (std::size_t i = 0; i < frames.size(); ++i)
            m_frameRows.push_back(makeFrameRow(static_cast<int>(i), frames[i], nullptr));
        // Placed once after the loop, since the content's height depends on the final number of
        // rows.
        placeFrameRows();
    }
    m_pending.reset();
}

// Empties rows and record together, then lets placeFrameRows() shrink the content to height 0. The
// frame lengths are not touched here; onWindowShown() replaces the whole record afterwards.
void EditController::clearFrames() {
    for (FrameRow& row : m_frameRows) row.node->destroy();
    m_frameRows.clear();
    framesOf(m_movie).clear();
    placeFrameRows();
}

void EditController::onWindowHidden() {
    // Without a visit under way there is nothing to report, so hiding twice tells the host once.
    if (!m_visiting) return;
    m_visiting = false;
    clearFrames();
    // Takes the outcome and resets it in one step, before the host is called, so a result cannot
    // carry over into another visit.
    const EditOutcome saved = std::exchange(m_outcome, EditOutcome::Unsaved);
    if (BB_REQUIRE(m_host, "the movie editor has no studio to tell")) m_host->editorClosed(saved);
}

void EditController::onClickStudio() {
    if (sounds()) sounds()->playClick();
    m_view.GO_WindowInfo->askSaveMovie();
}

// ---- The scene list ----

void EditController::renumberScenes() {
    RecordStore<SSaveData> scenes(engine().platform().device().dataDir());
    scenes.renumber();
}

// Rebuilds the scene rows from the folder. A row's index in m_scenes serves as its scene's file
// number, which addFrame() relies on when it reads the file and picks the thumbnail.
void EditController::loadSceneList() {
    for (SceneRow& row : m_scenes) row.node->destroy();
    m_scenes.clear();
    RecordStore<SSaveData> scenes(engine().platform().device().dataDir());
    for (ListEntry& scene : listScenes(scenes)) {
        Node& node = engine().screens().instantiate(views::ScrollSDataRow::kTemplate, *m_view.GO_SceneContent);
        node.setName(widgets::rowName(m_scenes.size()));
        SceneRow row{&node, views::ScrollSDataRow::bind(*this, node), std::move(scene.thumbnail)};
        row.view.Txt_Title->setText(scene.title);
        // The number is read from the row's name at the moment of the press rather than captured
        // here, so it stays right after renameSceneRows() has shifted the rows.
        tellRowFirst(node, [this](Node& r) { m_pressedScene = widgets::rowNumberOf(r.name()); });
        m_scenes.push_back(std::move(row));
    }
    placeSceneRows();
    const int count = sceneCount();
    // The highest numbers stand leftmost, so they get the pictures first: of 10 scenes, rows 4 to
    // 9.
    for (int k = 0; k < count; ++k) showSceneThumbnail(k, k >= std::max(0, count - kScenesShown));
    m_scenesScrolled = 0;
}

// Lays the rows out in reverse, the highest number at the left. With 10 scenes, row 9 has place 0
// and its centre at 12 + 237 * 0.5 = 130.5, and row 0 has place 9. The content is at least as wide
// as the view, however few scenes there are.
void EditController::placeSceneRows() {
    const int count = sceneCount();
    for (int k = 0; k < count; ++k) {
        Node& row = *m_scenes[static_cast<std::size_t>(k)].node;
        const int place = count - 1 - k;
        row.setSiblingIndex(static_cast<std::size_t>(place));
        row.setAnchor({0, 0.5f});
        row.setPosition(Vec2{kSceneLeft + kSceneStep * (static_cast<float>(place) + 0.5f), 0});
    }
    Node& content = *m_view.GO_SceneContent;
    content.setSize({std::max(m_view.SR_Scene->node().size().x, kSceneLeft * 2 + kSceneStep * static_cast<float>(count)),
                     content.size().y});
}

void EditController::renameSceneRows() {
    for (std::size_t k = 0; k < m_scenes.size(); ++k) m_scenes[k].node->setName(widgets::rowName(k));
}

void EditController::showSceneThumbnail(int k, bool on) {
    if (k < 0 || k >= sceneCount()) return;
    SceneRow& row = m_scenes[static_cast<std::size_t>(k)];
    showRowThumbnail(*row.view.Img_Thumbnail, row.thumbnail, on);
}

void EditController::showScenesInView() {
    const int count = sceneCount();
    // With fewer scenes than columns, loadSceneList() has already given every row its picture.
    if (count < kScenesShown) return;
    // Whole columns scrolled, truncated toward zero: at x = -500 this is -2. Pictures change hands
    // only when this number changes, not on each scroll event.
    const int a = static_cast<int>(m_view.GO_SceneContent->position().x / kSceneStep);
    if (a == m_scenesScrolled) return;
    for (int k = 0; k < count; ++k) showSceneThumbnail(k, false);
    // The content moves left (a below 0) as the list scrolls towards the older scenes.
    const RowsInView shown = rowsInView(count, kScenesShown, -a);
    // Descending numbers run from left to right on screen, so the leftmost column is served first.
    for (int k = shown.last; k >= shown.first; --k) showSceneThumbnail(k, true);
    m_scenesScrolled = a;
}

// Removes a scene that turned out to be unusable. Files, row names and places are all renumbered
// to close the gap: after dropping 2 out of 0 to 4, the former 3 answers to 2 both on disk and in
// the list. An index outside the list changes nothing.
void EditController::dropSceneRow(int n) {
    if (n < 0 || n >= sceneCount()) return;
    // The next scroll gives the pictures out again.
    --m_scenesScrolled;
    m_scenes[static_cast<std::size_t>(n)].node->destroy();
    m_scenes.erase(m_scenes.begin() + n);
    renumberScenes();
    renameSceneRows();
    placeSceneRows();
}

// ---- Frames ----

void EditController::addFrame(int n) {
    if (frameCount() >= m_maxFrames) {
        m_view.GO_WindowInfo->tell(Notice::FrameLimit, m_maxFrames);
        return;
    }
    RecordStore<SSaveData> scenes(engine().platform().device().dataDir());
    if (n < 0 || !scenes.has(n)) {
        m_view.GO_WindowInfo->tell(Notice::SceneFileError);
        dropSceneRow(n);
        return;
    }
    Result<SSaveData> scene = scenes.readUsable(n);
    if (!scene) {
        // A scene changed behind the list's back into something unreadable: kept aside, like
        // the list does, rather than put into a movie.
        scenes.setAside(n, scene.error().message);
        m_view.GO_WindowInfo->tell(Notice::SceneFileError);
        dropSceneRow(n);
        return;
    }
    if (sounds()) sounds()->playClick();
    framesOf(m_movie).add(std::move(*scene));
    const int index = frameCount() - 1;
    // Has to come before makeFrameRow(), which reads the length at this index for the row's label.
    insertFrameLength(m_movie, index, MovieData::kNoLength);
    m_frameRows.push_back(
        makeFrameRow(index, frames()[static_cast<std::size_t>(index)], m_scenes[static_cast<std::size_t>(n)].thumbnail));
    placeFrameRows();
    startRoutine(glideToLast());
}

EditController::FrameRow EditController::makeFrameRow(int index, const FrameList::Frame& frame, Thumbnail thumbnail) {
    Node& node = engine().screens().instantiate(views::ScrollFrameRow::kTemplate, *m_view.GO_FrameContent);
    FrameRow row{&node, views::ScrollFrameRow::bind(*this, node)};
    numberFrameRow(row, index);
    // A frame from a movie file shows its own thumbnail, shared with the frame record.
    if (!thumbnail) thumbnail = frameThumbnail(frame);
    showThumbnail(*row.view.Img_Thumbnail, thumbnail);
    row.view.Txt_Title->setText(sceneTitleOf(*frame));
    tellRowFirst(node, [this](Node& r) { m_pressedFrame = widgets::rowNumberOf(r.name()); });
    return row;
}

// Has to run again whenever a row's index or length changes: the name carries the zero-based index
// that a press reads back, while the label counts from 1.
void EditController::numberFrameRow(FrameRow& row, int index) const {
    row.node->setName(widgets::rowName(static_cast<std::size_t>(index)));
    row.view.Txt_Number->setText(std::to_string(index + 1));
    const int seconds = frameLength(index);
    row.view.Txt_Length->setText(seconds == MovieData::kNoLength
                                     ? std::string(core::tr("studio.frameLength.auto"))
                                     : core::withValue(core::tr("studio.frameLength.seconds"), std::to_string(seconds)));
}

void EditController::cycleFrameLength(int i) {
    if (i < 0 || i >= frameCount()) return;
    if (sounds()) sounds()->playClick();
    setFrameLengthOf(m_movie, i, followingLength(frameLength(i)));
    numberFrameRow(m_frameRows[static_cast<std::size_t>(i)], i);
}

// Positions follow the sibling index, not the place in m_frameRows, so sibling order must be
// settled before this is called. Index 0 is centred at -175 and index 1 at -525, measured from the
// content's top edge.
void EditController::placeFrameRows() {
    for (FrameRow& row : m_frameRows) {
        row.node->setAnchor({0.5f, 1});
        row.node->setPosition(Vec2{0, -kFrameStep * (static_cast<float>(row.node->siblingIndex()) + 0.5f)});
    }
    Node& content = *m_view.GO_FrameContent;
    content.setSize({content.size().x, kFrameStep * static_cast<float>(m_frameRows.size())});
}

void EditController::moveFrameUp(int i) {
    if (sounds()) sounds()->playClick();
    if (i <= 0 || i >= frameCount()) return;
    const auto k = static_cast<std::size_t>(i);
    Node& row = *m_frameRows[k].node;
    row.setSiblingIndex(row.siblingIndex() - 1);
    std::swap(m_frameRows[k - 1], m_frameRows[k]);
    FrameList& frames = framesOf(m_movie);
    // Both frames are copied out first, because the first set() overwrites a slot that the second
    // one still needs.
    FrameList::Frame a = frames[k - 1], b = frames[k];
    frames.set(k - 1, b);
    frames.set(k, a);
    // The lengths move with their frames, and before the two rows are numbered, since numbering
    // reads them.
    swapFrameLengths(m_movie, i - 1, i);
    numberFrameRow(m_frameRows[k - 1], i - 1);
    numberFrameRow(m_frameRows[k], i);
    placeFrameRows();
    if (frameCount() > 2) startRoutine(glideUp());
}

void EditController::moveFrameDown(int i) {
    if (sounds()) sounds()->playClick();
    if (i < 0 || i >= frameCount() - 1) return;
    const auto k = static_cast<std::size_t>(i);
    Node& row = *m_frameRows[k].node;
    row.setSiblingIndex(row.siblingIndex() + 1);
    std::swap(m_frameRows[k], m_frameRows[k + 1]);
    FrameList& frames = framesOf(m_movie);
    FrameList::Frame a = frames[k], b = frames[k + 1];
    frames.set(k, b);
    frames.set(k + 1, a);
    swapFrameLengths(m_movie, i, i + 1);
    numberFrameRow(m_frameRows[k], i);
    numberFrameRow(m_frameRows[k + 1], i + 1);
    placeFrameRows();
    if (frameCount() > 2) startRoutine(glideDown());
}

// Inserts the copy right after its source, in the record, the lengths and the rows alike. The
// length goes in before the row is made, so that its label shows the copied value.
void EditController::copyFrame(int i) {
    if (i < 0 || i >= frameCount()) return;
    if (frameCount() >= m_maxFrames) {
        m_view.GO_WindowInfo->tell(Notice::CopyFull);
        return;
    }
    if (sounds()) sounds()->playClick();
    // The copy is the source record itself, so the file holds it once.
    const FrameList::Frame source = frames()[static_cast<std::size_t>(i)];
    // The copy shows as long as its source.
    framesOf(m_movie).insert(static_cast<std::size_t>(i + 1), source);
    insertFrameLength(m_movie, i + 1, frameLength(i));
    m_frameRows.insert(m_frameRows.begin() + i + 1, makeFrameRow(i + 1, source, nullptr));
    // Sets the sibling index of the rows from the source on, which puts the new row below its
    // source and moves the later ones down by one.
    renumberFrameRows(i);
    if (frameCount() > 2) startRoutine(glideDown());
    m_view.GO_WindowInfo->tell(Notice::FrameCopied);
}

void EditController::renumberFrameRows(int from) {
    for (int j = std::max(0, from); j < static_cast<int>(m_frameRows.size()); ++j) {
        FrameRow& row = m_frameRows[static_cast<std::size_t>(j)];
        numberFrameRow(row, j);
        row.node->setSiblingIndex(static_cast<std::size_t>(j));
    }
    placeFrameRows();
}

void EditController::askDeleteFrame(int i) {
    if (sounds()) sounds()->playClick();
    m_view.GO_WindowInfo->askDeleteFrame(i);
}

void EditController::deleteFrame(int i) {
    if (i < 0 || i >= frameCount()) return;
    m_frameRows[static_cast<std::size_t>(i)].node->destroy();
    m_frameRows.erase(m_frameRows.begin() + i);
    framesOf(m_movie).removeAt(static_cast<std::size_t>(i));
    removeFrameLength(m_movie, i);
    // The rows after the gap take over the lower indices; the earlier ones keep theirs.
    renumberFrameRows(i);
}

// ---- Saving ----

bool EditController::saveMovie() {
    setTitle(m_movie, m_view.IF_Title->text());
    const int n = global()->handOver().movie;
    if (m_new) {
        // A new movie never replaces a file: it takes the first free number from the count on.
        auto written = m_files->writeNew(n, m_movie);
        if (!written) {
            log::error("movie editor: the new movie could not be written: " + written.error().message);
            return false;
        }
        // The number actually used may differ from the one asked for, and is handed back so that
        // it names the file just written.
        if (*written != n) global()->handOver().movie = *written;
        m_outcome = EditOutcome::NewMovieSaved;
    } else {
        if (auto written = m_files->write(n, m_movie); !written) {
            log::error("movie editor: movie " + std::to_string(n) + " could not be written: " + written.error().message);
            return false;
        }
        m_outcome = EditOutcome::MovieSaved;
    }
    return true;
}

// ---- Gliding the frame list ----

engine::Routine EditController::glideFrames(float targetY, bool waitForBar) {
    if (waitForBar && !scrollbarShown()) {
        co_await engine::waitRealSeconds(0.1);
        if (!scrollbarShown()) co_return;
    }
    Node& content = *m_view.GO_FrameContent;
    const Vec3 from = content.position();
    float t = 0;
    while (t < 1) {
        // Fast at first, then slowing: at t = 0.5 three quarters of the way is done.
        const float w = 1 - (1 - t) * (1 - t);
        content.setPosition(Vec3{from.x, from.y + (targetY - from.y) * w, 0});
        co_await engine::nextFrame();
        // Real time, so five units a second make the glide last the same at any frame rate.
        t += 5 * engine().time().realDelta;
        // At the bottom already: the rest of the way would only push against the end.
        if (waitForBar && m_view.SR_Frame->verticalNormalizedPosition() <= 0) break;
    }
    // The loop ends once t reaches 1 without drawing that step, so the exact target is set here.
    content.setPosition(Vec3{from.x, targetY, 0});
}

engine::Routine EditController::glideToLast() {
    // Brings the last but one frame to the top of the view: with 5 frames the target is 350 * 3 =
    // 1050. With one or two frames it is 0.
    return glideFrames(kFrameStep * static_cast<float>(std::max(0, frameCount() - 2)), true);
}

engine::Routine EditController::glideDown() {
    return glideFrames(m_view.GO_FrameContent->position().y + kFrameStep, true);
}

engine::Routine EditController::glideUp() {
    // Stops at 0, the top of the list, when less than one row is left above.
    return glideFrames(std::max(0.0f, m_view.GO_FrameContent->position().y - kFrameStep), false);
}

} // namespace bb::studio
