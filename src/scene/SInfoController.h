#pragma once
// The scene editor's message window: every warning, notice and question of the editor, its
// avatar strip, its capture buttons and its save/load window. An accepted question runs its
// action once the window has gone, through the editor's answers (InfoAnswers) or the save/load
// window's actions (SceneStorageActions, from composition).
#include "composition/SceneMessages.h"
#include "core/MessageWindow.h"
#include "views/scene/SInfoView.h"

#include <optional>
#include <string>

namespace bb::scene {

/// What the delete-all question is about: a kind of object on the scene.
enum class DeleteAll { Avatars, Items, Animals, Effects, Bubbles, Letters };

/// What the scene editor does once the child accepted one of its questions.
class InfoAnswers {
public:
    /// The reset question: the scene emptied, the bar as it opens.
    virtual void resetScene() = 0;
    /// The leave question: back to the main menu.
    virtual void leaveToMenu() = 0;
    /// The delete-all question: every object of the category shown.
    virtual void deleteAllShown() = 0;
    /// The add or edit question: to the avatar editor with the avatar the hand-over names.
    virtual void openAvatarEditor() = 0;
    /// The delete question: the avatar file the hand-over names and its slot.
    virtual void deleteChosenAvatar() = 0;
    /// The studio question: to the studio.
    virtual void openStudio() = 0;
    /// The share answer of a saved picture or GIF: the file goes to the share sheet.
    virtual void shareSaved() = 0;

protected:
    ~InfoAnswers() = default;
};

class SInfoController : public core::MessageWindow,
                        public composition::SceneMessages,
                        private views::SInfoView::Handlers {
public:
    /// Who runs the accepted answers: the editor, and the save/load window when the screen has
    /// one (null otherwise). Set in the editor's bind().
    void setAnswers(InfoAnswers& editor, composition::SceneStorageActions* storage) {
        m_editor = &editor;
        m_storage = storage;
    }
    /// The question on the screen (reset or leave), none while no such question is open.
    std::optional<core::Question> question() const { return m_question; }

    // The editor's messages.
    /// The reset or the leave question.
    void ask(core::Question question);
    void avatarLimit(int avatars);
    void itemLimit(int items);
    /// The delete-all question of a kind.
    void deleteAllQuestion(DeleteAll kind);
    /// The studio needs two saved scenes.
    void studioNeedsScenes();
    void studioQuestion();
    // The avatar strip's messages.
    void avatarAddQuestion();
    void avatarAddFull();
    void avatarFileError();
    /// The copy was made (true) or refused because the folder holds its 1000 avatars (false).
    void avatarCopied(bool made);
    /// The copy could not be written (the disk is full or read-only).
    void avatarCopyFailed();
    void avatarDeleteQuestion();
    /// The avatar's file could not be deleted, so its slot stays.
    void avatarDeleteFailed();
    void avatarEditQuestion();
    /// A picture, GIF or share that could not be stored or handed on: `text` says why.
    void failSave(const std::string& text);

    // SceneMessages: the save/load window's and the capture's messages.
    void sceneAddFull() override;
    void sceneListError() override;
    void sceneDelete(int scene) override;
    void saveOverwrite(int scene) override;
    void sceneCopy(bool made) override;
    void sceneSaveFailed() override;
    void sceneCopyFailed() override;
    void sceneDeleteFailed() override;
    void sceneTitleFailed() override;
    void completePicture(const std::string& text, const std::string& folderLink) override;
    void completeMovie(const std::string& text, const std::string& folderLink) override;
    void failPermission() override;

    // The answers.
    void onClickClose() override;
    void onClickWarning() override;
    void onClickDeleteAllItems() override;
    void onClickDeleteSaveData() override;
    void onClickOverwrite() override;
    void onClickAvatarAdd() override;
    void onClickAvatarDelete() override;
    void onClickAvatarEdit() override;
    void onClickStudio() override;
    /// Opens the folder a saved message names, then closes like okay.
    void onClickOpenFolder() override;
    void onClickShareFile() override;
    /// Shows a saved message with its answers in a row: open the folder (where there is one to
    /// open), share, done.
    void showSaved(const std::string& text, const std::string& folderLink);

protected:
    void bindView() override { m_view = views::SInfoView::bind(*this, *this); }
    void onBackKey() override { onClickClose(); }
    void onMessageReplaced() override { m_question.reset(); }
    void runAnswer() override;

private:
    /// What an answer button accepted, run once the window has gone.
    enum class Accepted { DeleteAll, DeleteScene, Overwrite, AvatarEditor, DeleteAvatar, Studio };
    /// Records an accepted answer and closes (a second press while closing does nothing).
    void accept(Accepted what);

    views::SInfoView m_view;
    InfoAnswers* m_editor = nullptr;
    composition::SceneStorageActions* m_storage = nullptr;
    std::optional<core::Question> m_question;
    std::optional<Accepted> m_accepted;
    /// The scene number a delete or overwrite question is about.
    int m_sceneNumber = 0;
    /// The folder the saved message on the screen names, for its open button.
    std::string m_folderLink;
};

} // namespace bb::scene
