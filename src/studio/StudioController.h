#pragma once
// The studio screen ("06.Studio"): the saved movies, newest first, each row with its first
// frame's thumbnail, an editable title and Play, Edit, Copy, Delete and Export; a button for a new
// movie; the three playback options (fade, page number, automatic advance); the menu; the way back
// to the scene maker; and playback, which hides the controls and rebuilds each frame's scene on
// the studio's own canvas behind a full-screen curtain, holds each frame as long as its length
// (or the automatic advance) says, and offers previous frame, pause and next frame.
#include "core/Navigation.h"
#include "core/records/Records.h"
#include "engine/Controller.h"
#include "engine/Routine.h"
#include "studio/EditController.h"
#include "studio/MInfoController.h"
#include "studio/MovieFiles.h"
#include "studio/PlaybackOptions.h"
#include "studio/PlaybackStage.h"
#include "studio/Thumbnails.h"
#include "views/studio/ScrollMovieRow.h"
#include "views/studio/StudioView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bb::core {
class Singleton;
} // namespace bb::core

namespace bb::studio {

class StudioExport;

class StudioController : public engine::Controller,
                         public EditorHost,
                         public StudioAnswers,
                         private views::StudioView::Handlers {
public:
    StudioController();
    ~StudioController() override;

    // The list.
    int movieCount() const { return static_cast<int>(m_rows.size()); }
    /// The thumbnail row `movie` shows when in view (the Base64 text of its PNG).
    const Thumbnail& rowThumbnail(int movie) const;
    /// Gives pictures to the rows in view, none to the others; runs whenever the list scrolls.
    void showRowsInView();
    /// After the movie editor closed: a saved movie's row is added or brought up to date.
    void editorClosed(EditOutcome outcome) override;

    // The answers of the studio's questions.
    void leaveTo(core::Destination to) override;
    /// Deletes the movie file (the child confirmed), then its row.
    void deleteMovie(int movie) override;
    void exportMovie(int movie, bool video) override;
    void shareExport() override;

    // Playback.
    const PlaybackOptions& options() const { return m_options; }
    bool playing() const { return m_playing; }
    /// The number of the frame on the canvas, counted from 1 (the next frame's index); 0 before
    /// the first is shown.
    int shownFrames() const { return m_shownFrames; }
    /// True while playback is paused: its clock, the curtain and the automatic advance stand still.
    bool paused() const { return m_paused; }
    /// The frame on the playback canvas; null while nothing plays.
    const SSaveData* shownFrame() const { return m_frame.get(); }
    /// What the playback canvas shows (for tests and benchmarks).
    PlaybackStage& stage() { return *m_stage; }
    /// True while a movie is being exported: the studio takes no taps and no back key.
    bool exporting() const;

    bool isMenuOpen() const { return m_menuOpen; }

    void bind() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    /// One row of the list: its node, named "Button_<movie>", its view, and its thumbnail, given
    /// to its picture only while the row is in view.
    struct MovieRow {
        engine::Node* node = nullptr;
        views::ScrollMovieRow view;
        Thumbnail thumbnail;
    };
    /// The curtain over playback: it falls to hide a change of frame, then rises again.
    enum class Curtain { Open, Falling, Rising };

    // The layout's handlers. A row's buttons act on the row last pressed (m_pressed).
    void onClickAddMovie() override;
    void onClickPlay() override;
    void onClickEdit() override;
    void onClickCopy() override;
    void onClickDelete() override;
    /// Asks whether the row's movie goes out as a GIF or as a video (a GIF straight away where
    /// the build makes no videos); exportMovie then exports it after the gallery permission rule,
    /// as playback shows it with the current options, behind the progress overlay, and the
    /// saved message offers to share the file.
    void onClickExport() override;
    void startExport(int movie, bool video, bool click);
    void callbackEnterTitle(const std::string& text) override;
    void onClickNextFrame() override;
    /// One frame back (at the first frame nothing changes).
    void onClickPreviousFrame() override;
    /// Stops playback's clock, or starts it again where it stopped.
    void onClickPause() override;
    void onClickFade() override;
    void onClickPage() override;
    void onClickAuto() override;
    void onClickMenu() override;
    void onClickSetting() override;
    void onClickTutorial() override;
    void onClickMoreApps() override;
    void onClickExit() override;
    void onClickScene() override;
    void onClickScrollReset() override;

    // The list.
    void loadMovieList();
    MovieRow& addRow(int number, const std::string& title, Thumbnail thumbnail);
    MovieRow makeRow(int number, const std::string& title, Thumbnail thumbnail);
    void showThumbnail(int k, bool on);
    void showNewest();
    void placeRows();
    void renameRows();
    /// Removes the row of a movie whose file is gone or unreadable, without deleting anything.
    void dropRow(int n);
    /// Row n's movie; when its file is gone (the row goes) or does not read whole (the file is
    /// set aside and the row goes), says so and gives nothing.
    std::optional<MovieData> readRowMovie(int n);
    /// True when movie n's file is there; otherwise says so and its row goes.
    bool rowFileThere(int n);

    // Playback.
    /// The curtain's fall and rise, each.
    static constexpr float kCurtainSeconds = 0.2f;
    void curtainIn(float seconds = kCurtainSeconds);
    void curtainOut(float seconds = kCurtainSeconds);
    /// The curtain covers the canvas: the change it hides happens now.
    void curtainClosed();
    void curtainOpened();
    /// Shows frame `index` (from 0) on the canvas.
    void showFrameAt(int index);
    /// Moves `step` frames on (1) or back (-1), behind the curtain with fade, past the last
    /// frame to the end.
    void changeFrame(int step);
    bool acceptsStep() const;
    void setPaused(bool paused);
    /// Starts the shown frame's hold: its own length, else the auto-advance time, else none.
    void startHold();
    void startAuto(double seconds);
    void stopAuto();
    engine::Routine autoNextFrame(double seconds);
    void setPageText(int shown);
    void showList(bool on);

    // Options, the menu, leaving and scrolling.
    void setOptionIcons();
    void closeMenu();
    void setMenuTexts();
    engine::Routine glideToNextRow();
    engine::Routine scrollToTop();

    views::StudioView m_view;
    core::Singleton* m_global = nullptr;
    std::unique_ptr<MovieFiles> m_files;
    std::unique_ptr<PlaybackStage> m_stage;
    std::unique_ptr<StudioExport> m_export;
    /// Entry k is the row of movie number k.
    std::vector<MovieRow> m_rows;
    /// The row whose button or field was used last.
    int m_pressed = 0;
    /// The scroll position, in whole rows, when the rows in view were last given their pictures.
    int m_rowsScrolled = 0;
    PlaybackOptions m_options;
    bool m_menuOpen = false;
    // Playback: the movie, the frame on the canvas and how many were shown.
    MovieData m_movie;
    FrameList::Frame m_frame;
    int m_shownFrames = 0;
    bool m_playing = false;
    Curtain m_curtain = Curtain::Open;
    bool m_leaving = false;
    engine::RoutineHandle m_auto = 0;
    /// Game time at which the running hold ends.
    double m_autoEnds = 0;
    /// While paused: the seconds left of the shown frame's hold (0 for none).
    double m_holdLeft = 0;
    bool m_paused = false;
    /// The step the falling curtain will make when it covers the canvas.
    int m_step = 1;
};

} // namespace bb::studio
