#pragma once
// The avatar editor's message window: the reset and leave questions, the save question on the
// way to the scene maker, and the report that follows it. What an answer does runs only once
// the window has finished closing, so the child sees the old avatar under the closing window.
// Unlike the other editors' windows it takes no new message while it closes.
#include "core/MessageWindow.h"
#include "views/avatar/AInfoView.h"

#include <optional>
#include <string_view>

namespace bb {

class AvatarController;

namespace engine {
class Text;
}

class AInfoController : public core::MessageWindow, private views::AInfoView::Handlers {
public:
    AvatarController* AC_Controller = nullptr;
    /// The question asked, none while no question is open.
    std::optional<core::Question> iWarning;
    /// Go on to the scene maker once the window has closed.
    bool bGoScene = false;

    /// Asks the reset or the leave question.
    void Warning(core::Question question);
    /// Asks whether to save before going to the scene maker.
    void GoScene();
    /// The save just made did not reach the disk: the report says so and the child stays here
    /// with the avatar, which can be saved again.
    void ReportSaveFailed();

    // The answers.
    /// The answer to the save question: 1 saves, anything else keeps the last saved avatar.
    void onClickSaveAvatar(int iFlag) override;
    void onClickWarning() override;
    void onClickClose() override;

protected:
    void bindView() override { m_view = views::AInfoView::bind(*this, *this); }
    void onBackKey() override { onClickClose(); }
    void runAnswer() override;

private:
    /// Shows the text `id` in the current language.
    void setTextOf(std::string_view id);
    views::AInfoView m_view;
    bool m_declineKeepsFile = false;  // the save question was asked about an avatar already saved
    float m_answerSize = 0;           // the layout's size of the two answers' words (canvas units)
    /// Sets the two answers' words at one size, the largest at which both fit their labels on
    /// one line, so neither looks less important than the other.
    void setAnswerWords(engine::Text& save, engine::Text& decline, std::string saveWords, std::string declineWords);
};

} // namespace bb
