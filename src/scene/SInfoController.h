#pragma once
// The scene editor's message window: every warning, notice and question of the editor, its
// avatar strip, its capture buttons and its save/load window. A message fills the text in the
// current language, shows the buttons that fit it and plays its sound. An accepted question only
// records what was accepted; the action runs once the window has finished closing, and once.
#include "composition/SceneMessages.h"
#include "core/WindowController.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace bb {

class SceneController;

namespace engine {
class Text;
}

class SInfoController : public WindowController, public SceneMessages {
public:
    engine::Text* Txt_Info = nullptr;
    engine::Node *GO_ButtonOkay = nullptr, *GO_ButtonAccept = nullptr, *GO_ButtonCancel = nullptr;
    engine::Node *GO_ButtonDeleteAllItems = nullptr, *GO_ButtonDeleteSave = nullptr, *GO_ButtonOverwrite = nullptr;
    engine::Node *GO_ButtonAvatarAdd = nullptr, *GO_ButtonAvatarDelete = nullptr, *GO_ButtonAvatarEdit = nullptr;
    engine::Node* GO_ButtonStudio = nullptr;
    SceneController* SC_Controller = nullptr;
    SceneStorageActions* SL_Controller = nullptr;
    /// The warning shown: 0 reset, 1 exit, −1 none.
    int iWarning = -1;
    /// The scene number a delete or overwrite question is about.
    int iClickedIndex = 0;
    bool bDeleteAllItem = false, bDeleteSave = false, bOverWrite = false;
    bool bAvatarAdd = false, bAvatarDelete = false, bAvatarEdit = false, bGoStudio = false;

    // The editor's messages.
    /// The reset (0) or leave (1) question.
    void Warning(int iParam);
    void LimitAvatarMaxcount(int iCount);
    void LimitItemMaxcount(int iCount);
    /// The delete-all question of a kind: 0 avatars, 1 items, 2 animals, 3 cartoon effects,
    /// 4 speech bubbles, 5 letters.
    void DeleteAllItems(int iKind);
    void FailStudio();
    void GoStudio();
    // The avatar strip's messages.
    void AvatarAdd();
    void AvatarAddFull();
    void AvatarFileError();
    void AvatarCopy(bool bSuccess);
    void AvatarDelete();
    void AvatarEdit();
    // The save/load window's and the capture's messages.
    void SceneAddFull() override;
    void SceneListError() override;
    void SceneDelete(int iIndex) override;
    void SaveOverwrite(int iIndex) override;
    void SceneCopy(bool bSuccess) override;
    void CompletePicture() override;
    void CompleteMovie() override;
    void FailPermission() override;
    /// A picture, GIF or share that could not be stored or handed on: `text` says why.
    void FailSave(const std::string& text);

    // Buttons.
    void OnClickClose();
    void OnClickWarning();
    void OnClickDeleteAllItems();
    void OnClickDeleteSaveData();
    void OnClickOverwrite();
    void OnClickAvatarAdd();
    void OnClickAvatarDelete();
    void OnClickAvatarEdit();
    void OnClickStudio();

    /// The text shown now (for tests and scripts).
    const std::string& shownText() const;

    void bind() override;

protected:
    bool openFlag() const override;
    void setOpenFlag(bool open) override;
    void OnBackKey() override { OnClickClose(); }
    void onWindowHidden() override;

private:
    enum class Sound { None, Click, Warning };
    /// Shows a message: its sound, its buttons, its text; `remember` stores what the message is
    /// about (the question, the scene number) once it is on the screen.
    void show(Sound sound, std::initializer_list<engine::Node*> buttons, std::string text,
              std::function<void()> remember = {});
    /// The window shrinks away; the accepted action, if any, runs when it is gone.
    void close();
    void stopMusic();
    void hideButtons();
    std::array<engine::Node*, 10> allButtons() const;
    /// "…saved in the following folder.\n\nPictures": the captures' saved texts for this build and device.
    std::string completionText(bool picture) const;

    bool m_closedByMe = false;
    /// A message that arrived while the window was shrinking, shown once it has closed.
    std::function<void()> m_next;
};

} // namespace bb
