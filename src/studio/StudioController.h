#pragma once
// The studio screen ("06.Studio"): the saved movies, newest first, each row with its first
// frame's thumbnail, an editable title and Play, Edit, Copy and Delete; a button for a new movie;
// the three playback options (fade, page number, automatic advance); the menu; the way back to
// the scene maker; and playback, which hides the controls and rebuilds each frame's scene on the
// studio's own canvas behind a full-screen curtain.
#include "core/Navigation.h"
#include "core/records/Records.h"
#include "engine/Controller.h"
#include "engine/Routine.h"
#include "studio/MovieFiles.h"
#include "studio/PlaybackStage.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bb {

namespace core {
class Singleton;
class SoundsController;
class WindowController;
} // namespace core
class MInfoController;
class EditController;
namespace windows {
class SettingController;
class MoreAppsController;
} // namespace windows
class StudioExport;

namespace engine {
class Image;
class ScrollView;
class Text;
} // namespace engine

class StudioController : public engine::Controller {
public:
    StudioController();
    ~StudioController() override;

    core::Singleton* S_Singleton = nullptr;
    core::SoundsController* SC_Sounds = nullptr;
    engine::Node *GO_ButtonMenu = nullptr, *GO_SubMenu = nullptr, *GO_MenuPanel = nullptr;
    MInfoController* MIC_Controller = nullptr;
    EditController* EC_Controller = nullptr;
    engine::Node* GO_Content = nullptr;
    engine::ScrollView* SR_Movie = nullptr;
    windows::SettingController* GO_WindowSetting = nullptr;
    core::WindowController* GO_WindowTutorial = nullptr;
    windows::MoreAppsController* GO_WindowMoreApps = nullptr;
    engine::Node *GO_WindowEdit = nullptr, *GO_WindowInfo = nullptr;
    engine::Text *Txt_Settings = nullptr, *Txt_Tutorial = nullptr, *Txt_MoreApps = nullptr, *Txt_Exit = nullptr;
    engine::Node* GO_Page = nullptr;
    engine::Text* Txt_PageNumber = nullptr;
    engine::Image *Img_Fade = nullptr, *Img_Page = nullptr, *Img_Auto = nullptr;
    engine::Node *GO_UI_Background = nullptr, *GO_UI_Top = nullptr, *GO_UI_ScrollView = nullptr, *GO_UI_Menu = nullptr;
    engine::Node* GO_UI_Interval = nullptr;
    engine::Node* GO_NextFrame = nullptr;
    engine::Node* GO_Canvas_Background = nullptr;
    /// The progress overlay of a movie's export as a GIF.
    engine::Node *GO_RecordingBackground = nullptr, *GO_Recording = nullptr;
    engine::Text *Txt_Recording = nullptr, *Txt_Progress = nullptr;

    MovieData MD_Data;
    /// The frame being shown.
    FrameList::Frame SSD_Data;
    /// Entry k is the row of movie number k.
    std::vector<engine::Node*> L_MovieButton;
    /// Thumbnail of each row (Base64 PNG text); only rows in view are given a picture.
    std::vector<std::shared_ptr<const std::string>> L_MovieSprite;
    int iMovieCount = 0;

    bool bMenu = false;
    /// Frames shown so far in the current playback (the next frame's index).
    int iCurrentFrame = 0;
    float fInterval = 0.2f;
    bool bMovieFade = true;
    bool bMoviePage = false;
    int iMovieAuto = 0;
    int iScrollMax = 6;
    int iScrollIndex = 0, iScrollCurrent = 0;
    int iScrollItemInter = 350;

    // The list.
    void LoadMovieList();
    void MovieButtonCreate(int iFlag, std::shared_ptr<const std::string> sImage, int iButtonName,
                           const std::string& title);
    /// After the movie editor closed: 0 nothing saved, 1 a new movie saved, 2 an existing one.
    void MovieListReset(int iFlag);
    void MovieListDelete(int iClickedIndex);
    /// Deletes the movie file (the child confirmed), then its row.
    void MovieDelete(int iClickedIndex);
    int GetMovieCount() const { return iMovieCount; }

    // Row buttons; the row is the one whose button was pressed (see clickedIndex()).
    void OnClickAddMovie();
    void OnClickPlay();
    void OnClickEdit();
    void OnClickCopy();
    void OnClickDelete();
    /// Exports the row's movie as a GIF (after the gallery permission rule), as playback shows it
    /// with the current options, behind the progress overlay; then the saved message.
    void OnClickExport();
    /// True while a movie is being exported: the studio takes no taps and no back key.
    bool exporting() const;
    void CallbackEnterTitle(const std::string& sText);
    /// The number of the row whose button or field was used last.
    int clickedIndex() const { return m_clicked; }

    // Playback.
    void OnClickNextFrame();
    void NextFrame();
    void CallbackFade(int iFlag);
    bool playing() const { return m_playing; }
    /// What the playback canvas shows (for tests and benchmarks).
    PlaybackStage& stage() { return *m_stage; }

    // Options.
    void OnClickFade();
    void OnClickPage();
    void OnClickAuto();

    // The menu and leaving.
    void OnClickMenu();
    void OnClickSetting();
    void OnClickTutorial();
    void OnClickMoreApps();
    void OnClickExit();
    void OnClickScene();
    void Exit();
    void GoScene();

    // Scrolling.
    void ScrollViewChanged();
    void OnClickScrollReset();

    void bind() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    engine::Node& createRow(int number, const std::string& title);
    void wireRow(engine::Node& row);
    static engine::Image* thumbnailOf(engine::Node& row);
    static engine::Node* titleNodeOf(engine::Node& row);
    void showThumbnail(int k, bool on);
    void bindNewest();
    void placeRows();
    void renameRows();
    /// Removes the row of a movie whose file is gone or unreadable, without deleting anything.
    void dropRow(int n);
    /// Row n's movie; when its file is gone (the row goes) or does not read whole (the file is
    /// set aside and the row goes), says so and gives nothing.
    std::optional<MovieData> readRowMovie(int n);
    void setOptionIcons();
    void closeMenu();
    void curtainIn();
    void curtainOut();
    void startAuto();
    void stopAuto();
    engine::Routine AutoNextFrame();
    engine::Routine LerpToScrollPosition();
    engine::Routine ScrollReset();
    void setPageText(int shown);
    void leave(core::Destination to);

    std::unique_ptr<studio::MovieFiles> m_files;
    std::unique_ptr<PlaybackStage> m_stage;
    std::unique_ptr<StudioExport> m_export;
    int m_clicked = 0;
    bool m_playing = false;
    bool m_curtainBusy = false;
    bool m_leaving = false;
    engine::RoutineHandle m_auto = 0;
};

} // namespace bb
