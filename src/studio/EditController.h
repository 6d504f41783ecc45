#pragma once
// The movie editor window: makes a new movie or changes a saved one. A horizontal list shows
// every saved scene, newest first; tapping one appends it as a frame. A vertical list shows the
// frames in order with their number and scene title, and buttons to move a frame up or down, copy
// it or delete it. Leaving asks whether to save; saving writes the movie record and tells the
// studio which row to bring up to date.
#include "core/WindowController.h"
#include "core/records/Records.h"
#include "engine/Routine.h"
#include "studio/MovieFiles.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bb {

class StudioController;
class MInfoController;

namespace engine {
class ScrollView;
class TextInput;
} // namespace engine

class EditController : public core::WindowController {
public:
    EditController();
    ~EditController() override;

    StudioController* SC_Controller = nullptr;
    MInfoController* MIC_Controller = nullptr;
    engine::TextInput* IF_Title = nullptr;
    engine::Node* GO_SceneContent = nullptr;
    engine::Node* GO_FrameContent = nullptr;
    engine::ScrollView* SR_Scene = nullptr;
    engine::ScrollView* SR_Frame = nullptr;
    engine::Node* GO_FrameScrollbar = nullptr;
    int iMaxFrameData = 30;
    int iSceneCount = 0;
    /// Entry k is the row of scene number k.
    std::vector<engine::Node*> L_SceneButton;
    /// Entry i is the row of frame i.
    std::vector<engine::Node*> L_FrameButton;
    MovieData MD_Data;
    /// What this visit saved: 0 nothing, 1 a new movie, 2 an existing movie.
    int iModifed = 0;
    /// Thumbnail of each scene row (Base64 PNG text).
    std::vector<std::shared_ptr<const std::string>> L_SceneSprite;
    int iScrollMax = 6;
    int iScrollIndex = 0, iScrollCurrent = 0;
    int iScrollItemInter = 237;
    int iScrollFrameInter = 350;

    /// Shows the window for movie `handOver().movie` of the global object: `movie` is the record the
    /// studio read for an existing movie, none for a new one.
    void OpenMovie(std::optional<MovieData> movie);
    bool IsNewMovie() const { return m_new; }

    void LoadSceneList();
    void SceneFileReset();
    void SceneListDelete(int iClickedIndex);
    void OnClickFrameAdd(int iSceneNumber);
    void OnClickMoveUp(int i);
    void OnClickMoveDown(int i);
    void OnClickCopy(int i);
    void OnClickDelete(int i);
    void FrameDelete(int iClickedIndex);
    void ResetButtons(int iClickedIndex);
    int GetFrameCount() const { return static_cast<int>(MD_Data.L_FrameData->size()); }
    /// Writes the movie; false (nothing changed on disk) when it cannot be written.
    bool SaveData();
    void OnClickStudio();
    void OnClickClose();
    void ScrollViewChanged();

    void bind() override;
    void start() override;
    void update() override;

protected:
    core::Window flag() const override { return core::Window::Edit; }
    bool backKeyApplies() const override;
    void onBackKey() override { OnClickStudio(); }
    void onWindowShown() override;
    void onWindowHidden() override;

private:
    void setUp();
    engine::Node& makeFrameRow(int index, const FrameList::Frame& frame, std::shared_ptr<const std::string> thumbnail);
    void wireFrameRow(engine::Node& row);
    void setFrameNumber(engine::Node& row, int number);
    void placeFrameRows();
    void placeSceneRows();
    void renameSceneRows();
    void showSceneThumbnail(int k, bool on);
    void clearFrames();
    bool scrollbarShown() const;
    engine::Routine LerpToScrollLast();
    engine::Routine LerpToScrollDown();
    engine::Routine LerpToScrollUp();
    engine::Routine lerpFrames(float targetY, bool waitForBar);

    std::unique_ptr<studio::MovieFiles> m_files;
    std::optional<MovieData> m_pending;
    bool m_setUp = false;
    bool m_visiting = false;
    bool m_new = false;
    int m_clicked = 0;
};

} // namespace bb
