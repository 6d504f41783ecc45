#pragma once
// The movie editor window: makes a new movie or changes a saved one. A horizontal list shows
// every saved scene, newest first; tapping one appends it as a frame. A vertical list shows the
// frames in order with their number and scene title, and buttons to move a frame up or down, copy
// it or delete it. Leaving asks whether to save; saving writes the movie record, and closing tells
// the studio (its EditorHost) what was saved, so that it brings that row up to date.
#include "core/WindowController.h"
#include "core/records/Records.h"
#include "engine/Routine.h"
#include "studio/MInfoController.h"
#include "studio/MovieFiles.h"
#include "studio/MovieRecord.h"
#include "studio/Thumbnails.h"
#include "views/studio/EditView.h"
#include "views/studio/ScrollFrameRow.h"
#include "views/studio/ScrollSDataRow.h"

#include <memory>
#include <optional>
#include <vector>

namespace bb::studio {

/// What a visit of the movie editor saved.
enum class EditOutcome { Unsaved, NewMovieSaved, MovieSaved };

/// Whom the movie editor tells, when it closes, what it saved: the studio.
class EditorHost {
public:
    /// The movie saved, if any, is `handOver().movie` of the global object.
    virtual void editorClosed(EditOutcome outcome) = 0;

protected:
    ~EditorHost() = default;
};

class EditController : public core::WindowController, public EditorAnswers, private views::EditView::Handlers {
public:
    EditController();
    ~EditController() override;

    /// Whom the editor tells what it saved; the studio sets itself when it binds.
    void setHost(EditorHost& host) { m_host = &host; }
    /// Shows the window for movie `handOver().movie` of the global object: `movie` is the record
    /// the studio read for an existing movie, none for a new one.
    void openMovie(std::optional<MovieData> movie);

    /// The movie's frames as they stand in the editor.
    const FrameList& frames() const { return framesOf(m_movie); }
    /// The scenes the bottom list offers.
    int sceneCount() const { return static_cast<int>(m_scenes.size()); }

    // What the rows' buttons do, by the scene or frame they belong to.
    /// Appends scene `scene` as the last frame (within the frame limit).
    void addFrame(int scene);
    void moveFrameUp(int index);
    void moveFrameDown(int index);
    /// Puts the same record again right behind frame `index` (within the frame limit).
    void copyFrame(int index);
    /// Asks whether to delete frame `index`.
    void askDeleteFrame(int index);
    /// Gives frame `index` the next length (1, 2, 3, 6 seconds, then none: the auto-advance
    /// setting) and shows it on its row.
    void cycleFrameLength(int index);
    /// Frame `index`'s length in seconds, or MovieData::kNoLength.
    int frameLength(int index) const { return frameLengthOf(m_movie, index); }

    // What the message window's answers do (EditorAnswers).
    int frameCount() const override { return frameCountOf(m_movie); }
    bool isNewMovie() const override { return m_new; }
    bool saveMovie() override;
    void closeEditor() override { closeWindow(); }
    void deleteFrame(int index) override;

    void bind() override;
    void start() override;
    void update() override;

private:
    /// A column of the scene list, named "Button_<scene>", with its thumbnail (shown while in view).
    struct SceneRow {
        engine::Node* node = nullptr;
        views::ScrollSDataRow view;
        Thumbnail thumbnail;
    };
    /// A row of the frame list, named "Button_<frame index>".
    struct FrameRow {
        engine::Node* node = nullptr;
        views::ScrollFrameRow view;
    };

    core::Window flag() const override { return core::Window::Edit; }
    bool backKeyApplies() const override;
    void onBackKey() override { onClickStudio(); }
    void onWindowShown() override;
    void onWindowHidden() override;

    // The layout's handlers; the rows' ones act on the row last pressed.
    void onClickStudio() override;
    void onClickFrameAdd() override { addFrame(m_pressedScene); }
    void onClickMoveUp() override { moveFrameUp(m_pressedFrame); }
    void onClickMoveDown() override { moveFrameDown(m_pressedFrame); }
    void onClickFrameCopy() override { copyFrame(m_pressedFrame); }
    void onClickFrameDelete() override { askDeleteFrame(m_pressedFrame); }
    void onClickFrameLength() override { cycleFrameLength(m_pressedFrame); }

    void setUp();
    // The scene list.
    void loadSceneList();
    void renumberScenes();
    void dropSceneRow(int scene);
    void placeSceneRows();
    void renameSceneRows();
    void showSceneThumbnail(int k, bool on);
    /// Gives pictures to the scene columns in view, after the list scrolled.
    void showScenesInView();
    // The frame list.
    FrameRow makeFrameRow(int index, const FrameList::Frame& frame, Thumbnail thumbnail);
    /// Names row `row` after frame `index` and shows that frame's number and length.
    void numberFrameRow(FrameRow& row, int index) const;
    void placeFrameRows();
    /// Names, numbers and orders the frame rows from `from` on after one was added or removed.
    void renumberFrameRows(int from);
    void clearFrames();
    bool scrollbarShown() const;
    void showScrollbar();
    engine::Routine glideToLast();
    engine::Routine glideDown();
    engine::Routine glideUp();
    engine::Routine glideFrames(float targetY, bool waitForBar);

    views::EditView m_view;
    EditorHost* m_host = nullptr;
    std::unique_ptr<MovieFiles> m_files;
    int m_maxFrames = 30;
    MovieData m_movie;
    std::optional<MovieData> m_pending;
    /// Entry k is the column of scene number k.
    std::vector<SceneRow> m_scenes;
    /// Entry i is the row of frame i.
    std::vector<FrameRow> m_frameRows;
    /// The first scene column whose picture is shown, in whole columns scrolled.
    int m_scenesScrolled = 0;
    EditOutcome m_outcome = EditOutcome::Unsaved;
    int m_pressedScene = 0;
    int m_pressedFrame = 0;
    bool m_setUp = false;
    bool m_visiting = false;
    bool m_new = false;
};

} // namespace bb::studio
