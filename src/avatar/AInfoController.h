#pragma once
// The avatar editor's message window: the reset and leave questions, the save question on the
// way to the scene maker, and the report that follows it. What an answer does runs only once
// the window has finished closing, so the child sees the old avatar under the closing window.
// Unlike the other editors' windows it takes no new message while it closes.
#include "core/MessageWindow.h"
#include "views/avatar/AInfoView.h"

#include <optional>
#include <string>

namespace bb::engine {
class Text;
}

namespace bb::avatar {

class AInfoController : public core::MessageWindow, private views::AInfoView::Handlers {
public:
    /// What the answers do in the editor; the editor gives itself in its bind().
    class Editor {
    public:
        /// True when the avatar on screen came from its file, so declining to save keeps it.
        virtual bool editsSavedAvatar() const = 0;
        /// The save question's "Save": the figure is drawn at the end of this frame and its file
        /// written on a worker; reportSaved or reportSaveFailed follows.
        virtual void save() = 0;
        // Once the window has closed:
        virtual void reset() = 0;
        virtual void leaveToMenu() = 0;
        virtual void leaveToScene() = 0;

    protected:
        ~Editor() = default;
    };

    void answerTo(Editor& editor) { m_editor = &editor; }

    /// Asks the reset or the leave question.
    void ask(core::Question question);
    /// Asks whether to save before going to the scene maker.
    void askToSave();
    /// The save's file is written: the report says the avatar is saved.
    void reportSaved();
    /// The save just made did not reach the disk: the report says so and the child stays here
    /// with the avatar, which can be saved again.
    void reportSaveFailed();

protected:
    void bindView() override { m_view = views::AInfoView::bind(*this, *this); }
    void onBackKey() override { onClickClose(); }
    void runAnswer() override;

private:
    /// The window's words (the `avatar.info.*` texts).
    enum class Message { ResetQuestion, LeaveQuestion, SaveQuestion, Saved, Deleted, ChangesNotSaved, NotSaved };
    /// The save question's two answers, the layout's arguments of "OnClickSaveAvatar".
    enum class SaveAnswer { Decline = 0, Save = 1 };

    /// The save question's answer (the layout's SaveAnswer).
    void onClickSaveAvatar(int answer) override;
    /// The questions' yes and the report's okay.
    void onClickWarning() override;
    /// The questions' no.
    void onClickClose() override;

    /// Puts a message's words up in the current language.
    void showMessage(Message message);
    /// Sets the two answers' words at one size, the largest at which both fit their labels on
    /// one line, so neither looks less important than the other.
    void setAnswerWords(engine::Text& save, engine::Text& decline, std::string saveWords, std::string declineWords);

    views::AInfoView m_view;
    Editor* m_editor = nullptr;
    /// The question asked, none while no question is open.
    std::optional<core::Question> m_question;
    /// Go on to the scene maker once the window has closed.
    bool m_goOnToScene = false;
    bool m_declineKeepsFile = false;  // the save question was asked about an avatar already saved
    bool m_awaitingSave = false;      // "Save" was answered and its file is not in yet
    float m_answerSize = 0;           // the layout's size of the two answers' words (canvas units)
};

} // namespace bb::avatar
