#pragma once
// The avatar editor's message window: the reset and leave questions, the save question on the
// way to the scene maker, and the report that follows it. What an answer does runs only once
// the window has finished closing, so the child sees the old avatar under the closing window.
#include "core/WindowController.h"

#include <string_view>

namespace bb {

class AvatarController;

namespace engine {
class Text;
}

class AInfoController : public WindowController {
public:
    engine::Node* GO_ButtonOkay = nullptr;
    engine::Node* GO_ButtonAccept = nullptr;
    engine::Node* GO_ButtonCancel = nullptr;
    engine::Node* GO_ButtonDeleteAvatar = nullptr;
    engine::Text* Txt_Info = nullptr;
    AvatarController* AC_Controller = nullptr;
    /// The question asked: 0 reset, 1 leave, −1 none.
    int iWarning = -1;
    /// Go on to the scene maker once the window has closed.
    bool bGoScene = false;

    /// Asks the reset (0) or leave (1) question.
    void Warning(int iParam);
    /// Asks whether to save before going to the scene maker.
    void GoScene();
    /// The answer to the save question: 1 saves, anything else keeps the last saved avatar.
    void OnClickSaveAvatar(int iFlag);
    void OnClickWarning();
    void OnClickClose();
    /// The save just made did not reach the disk: the report says so and the child stays here
    /// with the avatar, which can be saved again.
    void ReportSaveFailed();

    void bind() override;

protected:
    bool openFlag() const override;
    void setOpenFlag(bool open) override;
    void OnBackKey() override { OnClickClose(); }
    void onWindowHidden() override;

private:
    void hideButtons();
    /// Shows the text `id` in the current language.
    void setText(std::string_view id);
    bool m_closedByMe = false;
    bool m_declineKeepsFile = false;  // the save question was asked about an avatar already saved
    float m_answerSize = 0;           // the layout's size of the two answers' words (canvas units)
    /// Sets the two answers' words at one size, the largest at which both fit their labels on
    /// one line, so neither looks less important than the other.
    void setAnswerWords(engine::Text& save, engine::Text& decline, std::string saveWords, std::string declineWords);
};

} // namespace bb
