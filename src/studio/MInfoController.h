#pragma once
// The studio's message window: every warning, notice and question of the studio screen and the
// movie editor.
#include "core/MessageWindow.h"
#include "views/studio/MInfoView.h"

namespace bb {

class StudioController;
class EditController;

class MInfoController : public core::MessageWindow, private views::MInfoView::Handlers {
public:
    StudioController* SC_Controller = nullptr;
    EditController* E_Controller = nullptr;
    bool bGoMain = false, bGoScene = false, bGoStudio = false, bDeleteFrame = false, bDeleteMovie = false;
    /// The movie number or frame index a question is about.
    int iClickedIndex = 0;

    // Messages.
    void GoMain();
    void GoScene();
    void GoStudio();
    void FrameCountError();
    void MovieAddFull();
    void LimitFrameMaxcount(int iMaxCount);
    void FrameCopy(bool bSuccess);
    void MovieCopy(bool bSuccess);
    void SceneFileError();
    void MovieFileError();
    /// A movie opened in the editor had more frames than a movie holds: only its first
    /// `iMaxCount` are there, and saving keeps only those.
    void MovieShortened(int iMaxCount);
    /// A movie could not be written (the disk is full, the folder cannot be made).
    void MovieSaveError();
    /// A movie exported as a GIF: `text` says where it was saved (a click sound), or why nothing
    /// was saved (a warning).
    void MovieExported(const std::string& text);
    void ExportFailed(const std::string& text);
    void DeleteFrame(int iIndex);
    void MovieDelete(int iParam);

    // The answers.
    void onClickClose() override;
    void onClickMain() override;
    void onClickScene() override;
    void onClickDeleteFrame() override;
    void onClickDeleteMovie() override;
    /// 1 save, 0 don't save (the save / don't-save pair offered when leaving the movie editor).
    void onClickSaveMovie(int iFlag) override;

protected:
    void bindView() override { m_view = views::MInfoView::bind(*this, *this); }
    void onBackKey() override { onClickClose(); }
    void runAnswer() override;

private:
    views::MInfoView m_view;
};

} // namespace bb
