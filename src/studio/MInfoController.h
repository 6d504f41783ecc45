#pragma once
// The studio's message window: every warning, notice and question of the studio screen and the
// movie editor. An accepted answer runs once the window has closed, on what the studio and its
// editor give the window (StudioAnswers, EditorAnswers), so the window knows neither controller.
#include "core/MessageWindow.h"
#include "core/Navigation.h"
#include "views/studio/MInfoView.h"

#include <string>

namespace bb::studio {

/// The studio's notices: each tells one thing and offers the okay button.
enum class Notice {
    TooFewFrames,    // a movie is saved with two frames at least
    MoviesFull,      // the folder holds as many movies as it may
    FrameLimit,      // a movie holds `value` frames at most
    FrameCopied,
    MovieCopied,
    CopyFull,        // a copy of a frame or a movie would pass its limit
    SceneFileError,  // a scene file is gone or cannot be read
    MovieFileError,  // a movie file is gone or cannot be read
    MovieShortened,  // a movie opened with its first `value` frames only
    SaveFailed,      // a movie could not be written (the disk is full, the folder cannot be made)
};

/// What the answers about the studio's screen act on: the studio implements it.
class StudioAnswers {
public:
    /// The child accepted to leave for the menu or the scene maker.
    virtual void leaveTo(core::Destination to) = 0;
    /// The child confirmed deleting movie `movie`.
    virtual void deleteMovie(int movie) = 0;
    /// The child chose how movie `movie` is exported: as a video with music, or as a GIF.
    virtual void exportMovie(int movie, bool video) = 0;
    /// The child asked to hand on the file the export saved.
    virtual void shareExport() = 0;

protected:
    ~StudioAnswers() = default;
};

/// What the answers about the movie being edited act on: the movie editor implements it.
class EditorAnswers {
public:
    virtual int frameCount() const = 0;
    /// True when the movie being edited has no file yet.
    virtual bool isNewMovie() const = 0;
    /// Writes the movie; false (nothing changed on disk) when it cannot be written.
    virtual bool saveMovie() = 0;
    virtual void closeEditor() = 0;
    /// The child confirmed deleting frame `index`.
    virtual void deleteFrame(int index) = 0;

protected:
    ~EditorAnswers() = default;
};

class MInfoController : public core::MessageWindow, private views::MInfoView::Handlers {
public:
    /// Whom the answers act on; the studio gives them when it binds.
    void setAnswers(StudioAnswers& studio, EditorAnswers& editor);

    /// Shows a notice; `value` is the number FrameLimit and MovieShortened name.
    void tell(Notice notice, int value = 0);
    /// A movie exported: `text` says where it was saved (a click sound; with the share and done
    /// answers), or why nothing was saved (a warning).
    void tellExport(bool saved, const std::string& text);
    /// Asks whether movie `movie` goes out as a GIF or as a video with music.
    void askExportFormat(int movie);

    // The questions.
    void askLeaveToMenu();
    void askLeaveToScene();
    /// Leaving the movie editor: save the movie or not.
    void askSaveMovie();
    void askDeleteFrame(int index);
    void askDeleteMovie(int movie);

private:
    /// What the child accepted, run once the window has gone.
    enum class Answer { None, LeaveToMenu, LeaveToScene, CloseEditor, DeleteFrame, DeleteMovie, ExportGif, ExportVideo };

    // The answers.
    void onClickClose() override;
    void onClickMain() override;
    void onClickScene() override;
    void onClickDeleteFrame() override;
    void onClickDeleteMovie() override;
    void onClickExportGif() override;
    void onClickExportVideo() override;
    void onClickShareFile() override;
    /// 1 save, 0 don't save (the pair offered when leaving the movie editor).
    void onClickSaveMovie(int save) override;

    void bindView() override { m_view = views::MInfoView::bind(*this, *this); }
    void onBackKey() override { onClickClose(); }
    void runAnswer() override;
    /// Records `answer` and closes, unless the window is already closing.
    void accept(Answer answer);

    views::MInfoView m_view;
    StudioAnswers* m_studio = nullptr;
    EditorAnswers* m_editor = nullptr;
    Answer m_answer = Answer::None;
    /// The movie number or frame index the question on the screen is about.
    int m_subject = 0;
};

} // namespace bb::studio
