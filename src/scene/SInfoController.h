#pragma once
// The scene editor's message window: every warning, notice and question of the editor, its
// avatar strip, its capture buttons and its save/load window.
#include "composition/SceneMessages.h"
#include "core/MessageWindow.h"
#include "views/scene/SInfoView.h"

#include <optional>
#include <string>

namespace bb {

class SceneController;

/// What the delete-all question is about: a kind of object on the scene.
enum class DeleteAll { Avatars, Items, Animals, Effects, Bubbles, Letters };

class SInfoController : public core::MessageWindow, public SceneMessages, private views::SInfoView::Handlers {
public:
    SceneController* SC_Controller = nullptr;
    SceneStorageActions* SL_Controller = nullptr;
    /// The question shown, none while no question is open.
    std::optional<core::Question> iWarning;
    /// The scene number a delete or overwrite question is about.
    int iClickedIndex = 0;
    bool bDeleteAllItem = false, bDeleteSave = false, bOverWrite = false;
    bool bAvatarAdd = false, bAvatarDelete = false, bAvatarEdit = false, bGoStudio = false;

    // The editor's messages.
    /// The reset or the leave question.
    void Warning(core::Question question);
    void LimitAvatarMaxcount(int iCount);
    void LimitItemMaxcount(int iCount);
    /// The delete-all question of a kind.
    void DeleteAllItems(DeleteAll kind);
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

protected:
    void bindView() override { m_view = views::SInfoView::bind(*this, *this); }
    void onBackKey() override { onClickClose(); }
    void onMessageReplaced() override { iWarning.reset(); }
    void runAnswer() override;

private:
    views::SInfoView m_view;
    /// The folder the saved message on the screen names, for its open button.
    std::string m_folderLink;
};

} // namespace bb
