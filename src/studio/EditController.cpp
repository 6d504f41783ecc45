#include "studio/EditController.h"

#include "base/Log.h"
#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "core/TitleField.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/TextInput.h"
#include "studio/MInfoController.h"
#include "studio/StudioController.h"
#include "studio/Thumbnails.h"
#include "widgets/RowName.h"

#include <algorithm>

namespace bb {

using core::WindowController;
using core::dressTitleField;

using engine::Node;

namespace {

int rowNumber(const Node& row) { return rowNumberOf(row.name()); }

void setText(Node& node, const std::string& text) {
    if (auto* t = node.get<engine::Text>()) t->setText(text);
}

/// Left edge of the first scene column and the top of the first frame row, in content units.
constexpr float kSceneLeft = 12;
/// The frame list's scroll thumb is never shorter than this (canvas units).
constexpr float kThumbShortest = 120;

} // namespace

EditController::EditController() = default;
EditController::~EditController() = default;

void EditController::bind() {
    bindWindow();
    IF_Title = find("IF_Title").get<engine::TextInput>();
    if (!IF_Title) throw engine::BindError("movie editor: IF_Title is no text field");
    GO_SceneContent = &find("GO_SceneContent");
    GO_FrameContent = &find("GO_FrameContent");
    SR_Scene = find("SR_Scene").get<engine::ScrollView>();
    SR_Frame = find("SR_Frame").get<engine::ScrollView>();
    if (!SR_Scene || !SR_Frame) throw engine::BindError("movie editor: SR_Scene and SR_Frame must be scroll views");
    GO_FrameScrollbar = &find("GO_FrameScrollbar");
    handle("OnClickStudio", [this] { OnClickStudio(); });
    // The row templates name these; each row rewires its own buttons to know which row it is.
    for (const char* h : {"OnClickFrameAdd", "OnClickMoveUp", "OnClickMoveDown", "OnClickFrameCopy", "OnClickFrameDelete"})
        handle(h, [] {});
    SR_Scene->onScrolled = [this](Vec2) { ScrollViewChanged(); };
}

void EditController::start() { setUp(); }

void EditController::setUp() {
    if (m_setUp) return;
    m_setUp = true;
    takeGlobal();
    iMaxFrameData = global()->maxFrameCount();
    MD_Data = MovieData{};
    m_files = std::make_unique<studio::MovieFiles>(engine().platform().device().dataDir());
    LoadSceneList();
}

bool EditController::backKeyApplies() const { return openFlag() && !global()->windowOpen(core::Window::Info); }

void EditController::update() {
    WindowController::update();
    // The scroll bar shows only while the frames overflow their view.
    const bool overflow = GO_FrameContent->size().y > SR_Frame->node().size().y + 0.5f;
    if (GO_FrameScrollbar->activeSelf() != overflow) GO_FrameScrollbar->setActive(overflow);
    if (overflow)
        if (Node* handle = GO_FrameScrollbar->find("Handle")) {
            // The thumb is as long, within the groove, as the share of the frames in view, and
            // never shorter than a fingertip.
            const float groove = GO_FrameScrollbar->size().y;
            const float shown = SR_Frame->node().size().y / GO_FrameContent->size().y;
            const float length = std::clamp(groove * shown, kThumbShortest, groove);
            handle->setSize(Vec2{handle->size().x, length});
            const float track = groove - length;
            handle->setPosition(Vec2{0, track * (SR_Frame->verticalNormalizedPosition() - 0.5f)});
        }
}

// ---- Visits ----

void EditController::OpenMovie(std::optional<MovieData> movie) {
    m_pending = std::move(movie);
    open();
}

void EditController::onWindowShown() {
    setUp();
    m_visiting = true;
    iModifed = 0;
    clearFrames();
    const int n = global()->handOver().movie;
    m_new = n == SC_Controller->GetMovieCount() || !m_pending;
    GO_FrameContent->setPosition(Vec3{GO_FrameContent->position().x, 0, 0});
    dressTitleField(*IF_Title, "studio.titleHint", sounds());
    if (m_new) {
        IF_Title->setText("");
        MD_Data = MovieData{};
    } else {
        MD_Data = std::move(*m_pending);
        IF_Title->setText(MD_Data.sMovieTitle.value_or(std::string()));
        for (std::size_t i = 0; i < MD_Data.L_FrameData->size(); ++i)
            L_FrameButton.push_back(&makeFrameRow(static_cast<int>(i), (*MD_Data.L_FrameData)[i], nullptr));
        placeFrameRows();
    }
    m_pending.reset();
}

void EditController::clearFrames() {
    for (Node* row : L_FrameButton) row->destroy();
    L_FrameButton.clear();
    if (MD_Data.L_FrameData) MD_Data.L_FrameData->clear();
    placeFrameRows();
}

void EditController::onWindowHidden() {
    if (!m_visiting) return;
    m_visiting = false;
    clearFrames();
    const int saved = std::exchange(iModifed, 0);
    if (SC_Controller) SC_Controller->MovieListReset(saved);
}

void EditController::OnClickStudio() {
    if (sounds()) sounds()->playClick();
    MIC_Controller->GoStudio();
}

void EditController::OnClickClose() { closeWindow(); }

// ---- The scene list ----

void EditController::SceneFileReset() {
    RecordStore<SSaveData> scenes(engine().platform().device().dataDir());
    iSceneCount = scenes.renumber();
}

void EditController::LoadSceneList() {
    for (Node* row : L_SceneButton) row->destroy();
    L_SceneButton.clear();
    L_SceneSprite.clear();
    RecordStore<SSaveData> scenes(engine().platform().device().dataDir());
    std::vector<studio::ListEntry> list = studio::listScenes(scenes);
    for (auto& scene : list) {
        Node& row = engine().screens().instantiate("Prefab/Scroll_SData", *GO_SceneContent);
        row.setName("Button_" + std::to_string(L_SceneButton.size()));
        if (row.childCount() > 2) setText(row.child(2), scene.title);
        if (row.childCount() > 0)
            if (auto* b = row.child(0).get<engine::Button>())
                b->onClick = [this, &row] { OnClickFrameAdd(rowNumber(row)); };
        L_SceneButton.push_back(&row);
        L_SceneSprite.push_back(std::move(scene.thumbnail));
    }
    iSceneCount = static_cast<int>(L_SceneButton.size());
    placeSceneRows();
    for (int k = 0; k < iSceneCount; ++k) showSceneThumbnail(k, k >= std::max(0, iSceneCount - iScrollMax));
    iScrollIndex = 0;
}

void EditController::placeSceneRows() {
    const float inter = static_cast<float>(iScrollItemInter);
    for (int k = 0; k < iSceneCount; ++k) {
        Node& row = *L_SceneButton[static_cast<std::size_t>(k)];
        const int place = iSceneCount - 1 - k;
        row.setSiblingIndex(static_cast<std::size_t>(place));
        row.setAnchor({0, 0.5f});
        row.setPosition(Vec2{kSceneLeft + inter * (static_cast<float>(place) + 0.5f), 0});
    }
    GO_SceneContent->setSize(
        {std::max(SR_Scene->node().size().x, kSceneLeft * 2 + inter * static_cast<float>(iSceneCount)),
         GO_SceneContent->size().y});
}

void EditController::renameSceneRows() {
    for (std::size_t k = 0; k < L_SceneButton.size(); ++k) L_SceneButton[k]->setName("Button_" + std::to_string(k));
}

void EditController::showSceneThumbnail(int k, bool on) {
    if (k < 0 || k >= static_cast<int>(L_SceneButton.size())) return;
    Node& row = *L_SceneButton[static_cast<std::size_t>(k)];
    if (row.childCount() == 0 || row.child(0).childCount() == 0 || row.child(0).child(0).childCount() == 0) return;
    if (auto* image = row.child(0).child(0).child(0).get<engine::Image>())
        studio::showRowThumbnail(*image, L_SceneSprite[static_cast<std::size_t>(k)], on);
}

void EditController::ScrollViewChanged() {
    if (iSceneCount < iScrollMax) return;
    const int a = static_cast<int>(GO_SceneContent->position().x / static_cast<float>(iScrollItemInter));
    iScrollCurrent = a;
    if (a == iScrollIndex) return;
    for (int k = 0; k < iSceneCount; ++k) showSceneThumbnail(k, false);
    // The content moves left (a below 0) as the list scrolls towards the older scenes.
    int low = iSceneCount - iScrollMax + a;
    int high;
    if (low < 0) {
        high = iScrollMax;
        low = 0;
    } else {
        high = iSceneCount + a;
    }
    high = std::min(high, iSceneCount - 1);
    for (int k = high; k >= low; --k) showSceneThumbnail(k, true);
    iScrollIndex = a;
}

void EditController::SceneListDelete(int n) {
    if (n < 0 || n >= static_cast<int>(L_SceneButton.size())) return;
    --iScrollIndex;
    L_SceneButton[static_cast<std::size_t>(n)]->destroy();
    L_SceneButton.erase(L_SceneButton.begin() + n);
    L_SceneSprite.erase(L_SceneSprite.begin() + n);
    SceneFileReset();
    iSceneCount = static_cast<int>(L_SceneButton.size());
    renameSceneRows();
    placeSceneRows();
}

// ---- Frames ----

void EditController::OnClickFrameAdd(int n) {
    if (GetFrameCount() >= iMaxFrameData) {
        MIC_Controller->LimitFrameMaxcount(iMaxFrameData);
        return;
    }
    RecordStore<SSaveData> scenes(engine().platform().device().dataDir());
    if (n < 0 || !scenes.has(n)) {
        MIC_Controller->SceneFileError();
        SceneListDelete(n);
        return;
    }
    Result<SSaveData> scene = scenes.readUsable(n);
    if (!scene) {
        // A scene changed behind the list's back into something unreadable: kept aside, like
        // the list does, rather than put into a movie.
        scenes.setAside(n, scene.error().message);
        MIC_Controller->SceneFileError();
        SceneListDelete(n);
        return;
    }
    if (sounds()) sounds()->playClick();
    MD_Data.L_FrameData->add(std::move(*scene));
    const int index = GetFrameCount() - 1;
    L_FrameButton.push_back(&makeFrameRow(index, (*MD_Data.L_FrameData)[static_cast<std::size_t>(index)],
                                          L_SceneSprite[static_cast<std::size_t>(n)]));
    placeFrameRows();
    startRoutine(LerpToScrollLast());
}

Node& EditController::makeFrameRow(int index, const FrameList::Frame& frame, std::shared_ptr<const std::string> thumbnail) {
    Node& row = engine().screens().instantiate("Prefab/Scroll_Frame", *GO_FrameContent);
    row.setName("Button_" + std::to_string(index));
    // A frame from a movie file shows its own thumbnail, shared with the frame record.
    if (!thumbnail && frame->SSceneImage) thumbnail = std::shared_ptr<const std::string>(frame, &*frame->SSceneImage);
    if (row.childCount() > 0 && row.child(0).childCount() > 0)
        if (auto* image = row.child(0).child(0).get<engine::Image>()) studio::showThumbnail(*image, thumbnail);
    setFrameNumber(row, index + 1);
    if (row.childCount() > 2) setText(row.child(2), frame->sSceneTitle.value_or(std::string()));
    wireFrameRow(row);
    return row;
}

void EditController::wireFrameRow(Node& row) {
    auto wire = [this, &row](std::size_t child, void (EditController::*action)(int)) {
        if (child >= row.childCount()) return;
        if (auto* b = row.child(child).get<engine::Button>())
            b->onClick = [this, &row, action] { (this->*action)(rowNumber(row)); };
    };
    wire(3, &EditController::OnClickMoveUp);
    wire(4, &EditController::OnClickMoveDown);
    wire(5, &EditController::OnClickCopy);
    wire(6, &EditController::OnClickDelete);
}

void EditController::setFrameNumber(Node& row, int number) {
    if (row.childCount() > 0 && row.child(0).childCount() > 1) setText(row.child(0).child(1), std::to_string(number));
}

void EditController::placeFrameRows() {
    const float inter = static_cast<float>(iScrollFrameInter);
    for (std::size_t i = 0; i < L_FrameButton.size(); ++i) {
        Node& row = *L_FrameButton[i];
        row.setAnchor({0.5f, 1});
        row.setPosition(Vec2{0, -inter * (static_cast<float>(row.siblingIndex()) + 0.5f)});
    }
    GO_FrameContent->setSize({GO_FrameContent->size().x, inter * static_cast<float>(L_FrameButton.size())});
}

void EditController::OnClickMoveUp(int i) {
    if (sounds()) sounds()->playClick();
    if (i <= 0 || i >= GetFrameCount()) return;
    Node& row = *L_FrameButton[static_cast<std::size_t>(i)];
    Node& above = *L_FrameButton[static_cast<std::size_t>(i - 1)];
    row.setSiblingIndex(row.siblingIndex() - 1);
    above.setName("Button_" + std::to_string(i));
    row.setName("Button_" + std::to_string(i - 1));
    setFrameNumber(above, i + 1);
    setFrameNumber(row, i);
    std::swap(L_FrameButton[static_cast<std::size_t>(i - 1)], L_FrameButton[static_cast<std::size_t>(i)]);
    auto& frames = *MD_Data.L_FrameData;
    FrameList::Frame a = frames[static_cast<std::size_t>(i - 1)], b = frames[static_cast<std::size_t>(i)];
    frames.set(static_cast<std::size_t>(i - 1), b);
    frames.set(static_cast<std::size_t>(i), a);
    placeFrameRows();
    if (GetFrameCount() > 2) startRoutine(LerpToScrollUp());
}

void EditController::OnClickMoveDown(int i) {
    if (sounds()) sounds()->playClick();
    if (i < 0 || i >= GetFrameCount() - 1) return;
    Node& row = *L_FrameButton[static_cast<std::size_t>(i)];
    Node& below = *L_FrameButton[static_cast<std::size_t>(i + 1)];
    row.setSiblingIndex(row.siblingIndex() + 1);
    row.setName("Button_" + std::to_string(i + 1));
    below.setName("Button_" + std::to_string(i));
    setFrameNumber(row, i + 2);
    setFrameNumber(below, i + 1);
    std::swap(L_FrameButton[static_cast<std::size_t>(i)], L_FrameButton[static_cast<std::size_t>(i + 1)]);
    auto& frames = *MD_Data.L_FrameData;
    FrameList::Frame a = frames[static_cast<std::size_t>(i)], b = frames[static_cast<std::size_t>(i + 1)];
    frames.set(static_cast<std::size_t>(i), b);
    frames.set(static_cast<std::size_t>(i + 1), a);
    placeFrameRows();
    if (GetFrameCount() > 2) startRoutine(LerpToScrollDown());
}

void EditController::OnClickCopy(int i) {
    if (i < 0 || i >= GetFrameCount()) return;
    if (GetFrameCount() >= iMaxFrameData) {
        MIC_Controller->FrameCopy(false);
        return;
    }
    if (sounds()) sounds()->playClick();
    // The copy is the source record itself, so the file holds it once.
    const FrameList::Frame source = (*MD_Data.L_FrameData)[static_cast<std::size_t>(i)];
    Node& row = makeFrameRow(i + 1, source, nullptr);
    L_FrameButton.insert(L_FrameButton.begin() + i + 1, &row);
    MD_Data.L_FrameData->insert(static_cast<std::size_t>(i + 1), source);
    ResetButtons(i);
    if (GetFrameCount() > 2) startRoutine(LerpToScrollDown());
    MIC_Controller->FrameCopy(true);
}

void EditController::ResetButtons(int from) {
    for (int j = std::max(0, from); j < static_cast<int>(L_FrameButton.size()); ++j) {
        Node& row = *L_FrameButton[static_cast<std::size_t>(j)];
        row.setName("Button_" + std::to_string(j));
        setFrameNumber(row, j + 1);
        row.setSiblingIndex(static_cast<std::size_t>(j));
    }
    placeFrameRows();
}

void EditController::OnClickDelete(int i) {
    if (sounds()) sounds()->playClick();
    MIC_Controller->DeleteFrame(i);
}

void EditController::FrameDelete(int i) {
    if (i < 0 || i >= GetFrameCount()) return;
    L_FrameButton[static_cast<std::size_t>(i)]->destroy();
    L_FrameButton.erase(L_FrameButton.begin() + i);
    MD_Data.L_FrameData->removeAt(static_cast<std::size_t>(i));
    ResetButtons(i);
}

// ---- Saving ----

bool EditController::SaveData() {
    MD_Data.sMovieTitle = IF_Title->text();
    int n = global()->handOver().movie;
    if (m_new) {
        // A new movie never replaces a file: it takes the first free number from the count on.
        auto written = m_files->store().writeNew(n, MD_Data);
        if (!written) {
            log::error("movie editor: the new movie could not be written: " + written.error().message);
            return false;
        }
        if (*written != n) global()->handOver().movie = *written;
        iModifed = 1;
    } else {
        if (auto written = m_files->Write(n, MD_Data); !written) {
            log::error("movie editor: movie " + std::to_string(n) + " could not be written: " + written.error().message);
            return false;
        }
        iModifed = 2;
    }
    return true;
}

// ---- Scrolling the frames ----

bool EditController::scrollbarShown() const {
    return GO_FrameContent->size().y > SR_Frame->node().size().y + 0.5f;
}

engine::Routine EditController::lerpFrames(float targetY, bool waitForBar) {
    if (waitForBar && !scrollbarShown()) {
        co_await engine::waitRealSeconds(0.1);
        if (!scrollbarShown()) co_return;
    }
    const Vec3 from = GO_FrameContent->position();
    float t = 0;
    while (t < 1) {
        const float w = 1 - (1 - t) * (1 - t);
        GO_FrameContent->setPosition(Vec3{from.x, from.y + (targetY - from.y) * w, 0});
        co_await engine::nextFrame();
        t += 5 * engine().time().realDelta;
        // At the bottom already: the rest of the way would only push against the end.
        if (waitForBar && SR_Frame->verticalNormalizedPosition() <= 0) break;
    }
    GO_FrameContent->setPosition(Vec3{from.x, targetY, 0});
}

engine::Routine EditController::LerpToScrollLast() {
    return lerpFrames(static_cast<float>(iScrollFrameInter * std::max(0, GetFrameCount() - 2)), true);
}

engine::Routine EditController::LerpToScrollDown() {
    return lerpFrames(GO_FrameContent->position().y + static_cast<float>(iScrollFrameInter), true);
}

engine::Routine EditController::LerpToScrollUp() {
    return lerpFrames(std::max(0.0f, GO_FrameContent->position().y - static_cast<float>(iScrollFrameInter)), false);
}

} // namespace bb
