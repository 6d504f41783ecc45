#pragma once
// The studio's message window: every warning, notice and question of the studio screen and the
// movie editor. A message fills the text in the current language, shows the buttons that fit it
// and plays its sound. An accepted question only records what was accepted; the action runs
// once the window has finished closing, and only once.
#include "core/WindowController.h"

#include <array>
#include <functional>
#include <string>

namespace bb {

class StudioController;
class EditController;

namespace engine {
class Text;
}

class MInfoController : public WindowController {
public:
    engine::Node *GO_ButtonOkay = nullptr, *GO_ButtonCancel = nullptr, *GO_ButtonScene = nullptr,
                 *GO_ButtonMain = nullptr;
    /// The save / don't-save pair offered when leaving the movie editor.
    engine::Node* GO_ButtonDeleteMovie = nullptr;
    engine::Node *GO_ButtonDeleteMovieFile = nullptr, *GO_ButtonDeleteFrame = nullptr;
    engine::Text* Txt_Info = nullptr;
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
    /// A movie could not be written (the disk is full, the folder cannot be made).
    void MovieSaveError();
    void DeleteFrame(int iIndex);
    void MovieDelete(int iParam);

    // Buttons.
    void OnClickClose();
    void OnClickMain();
    void OnClickScene();
    void OnClickDeleteFrame();
    void OnClickDeleteMovie();
    /// 1 save, 0 don't save.
    void OnClickSaveMovie(int iFlag);

    /// The text shown now (for tests and scripts).
    const std::string& shownText() const;

    void bind() override;
    void update() override;

protected:
    bool openFlag() const override;
    void setOpenFlag(bool open) override;
    void OnBackKey() override { OnClickClose(); }
    void onWindowHidden() override;

private:
    enum class Sound { None, Click, Warning };
    void show(Sound sound, std::initializer_list<engine::Node*> buttons, std::string text,
              std::function<void()> remember = {});
    void close();
    void stopMusic();
    void hideButtons();
    std::array<engine::Node*, 7> allButtons() const;

    bool m_closedByMe = false;
    /// The frame a message was put up in: the back key that raised it must not also close it.
    std::int64_t m_shownFrame = -1;
    std::function<void()> m_next;
};

} // namespace bb
