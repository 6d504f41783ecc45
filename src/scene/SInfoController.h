#pragma once
// The scene editor's message window: every warning, notice and question of the editor, its
// avatar strip, its capture buttons and its save/load window.
#include "composition/SceneMessages.h"
#include "core/MessageWindow.h"

#include <string>

namespace bb {

class SceneController;

class SInfoController : public MessageWindow, public SceneMessages {
public:
    engine::Node *GO_ButtonOkay = nullptr, *GO_ButtonAccept = nullptr, *GO_ButtonCancel = nullptr;
    engine::Node *GO_ButtonDeleteAllItems = nullptr, *GO_ButtonDeleteSave = nullptr, *GO_ButtonOverwrite = nullptr;
    engine::Node *GO_ButtonAvatarAdd = nullptr, *GO_ButtonAvatarDelete = nullptr, *GO_ButtonAvatarEdit = nullptr;
    engine::Node* GO_ButtonStudio = nullptr;
    /// Beside a saved message on the desktop: open the folder, or just close (the okay of it).
    engine::Node *GO_ButtonOpenFolder = nullptr, *GO_ButtonDone = nullptr;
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
    /// The copy was made (true) or refused because the folder holds its 1000 avatars (false).
    void AvatarCopy(bool bSuccess);
    /// The copy could not be written (the disk is full or read-only).
    void AvatarCopyFailed();
    void AvatarDelete();
    /// The avatar's file could not be deleted, so its slot stays.
    void AvatarDeleteFailed();
    void AvatarEdit();
    // The save/load window's and the capture's messages.
    void SceneAddFull() override;
    void SceneListError() override;
    void SceneDelete(int iIndex) override;
    void SaveOverwrite(int iIndex) override;
    void SceneCopy(bool bSuccess) override;
    void SceneSaveFailed() override;
    void SceneCopyFailed() override;
    void SceneDeleteFailed() override;
    void SceneTitleFailed() override;
    void CompletePicture(const std::string& text, const std::string& folderLink) override;
    void CompleteMovie(const std::string& text, const std::string& folderLink) override;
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
    /// Opens the folder a saved message names, then closes like okay.
    void OnClickOpenFolder();

    void bind() override;

protected:
    void OnBackKey() override { OnClickClose(); }
    void onMessageReplaced() override { iWarning = -1; }
    void runAnswer() override;

private:
    /// The folder the saved message on the screen names, for its open button.
    std::string m_folderLink;
};

} // namespace bb
