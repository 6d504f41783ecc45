#include "scene/SInfoController.h"

#include "core/SoundsController.h"
#include "core/Texts.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "scene/SceneController.h"

#include <string_view>
#include <utility>

namespace bb {

void SInfoController::bind() {
    bindMessageWindow("scene message window");
    GO_ButtonOkay = answerButton("GO_ButtonOkay");
    GO_ButtonAccept = answerButton("GO_ButtonAccept");
    GO_ButtonCancel = answerButton("GO_ButtonCancel");
    GO_ButtonDeleteAllItems = answerButton("GO_ButtonDeleteAllItems");
    GO_ButtonDeleteSave = answerButton("GO_ButtonDeleteSave");
    GO_ButtonOverwrite = answerButton("GO_ButtonOverwrite");
    GO_ButtonAvatarAdd = answerButton("GO_ButtonAvatarAdd");
    GO_ButtonAvatarDelete = answerButton("GO_ButtonAvatarDelete");
    GO_ButtonAvatarEdit = answerButton("GO_ButtonAvatarEdit");
    GO_ButtonStudio = answerButton("GO_ButtonStudio");
    GO_ButtonOpenFolder = answerButton("GO_ButtonOpenFolder");
    GO_ButtonDone = answerButton("GO_ButtonDone");
    handle("OnClickClose", [this] { OnClickClose(); });
    handle("OnClickWarning", [this] { OnClickWarning(); });
    handle("OnClickDeleteAllItems", [this] { OnClickDeleteAllItems(); });
    handle("OnClickDeleteSaveData", [this] { OnClickDeleteSaveData(); });
    handle("OnClickOverwrite", [this] { OnClickOverwrite(); });
    handle("OnClickAvatarAdd", [this] { OnClickAvatarAdd(); });
    handle("OnClickAvatarDelete", [this] { OnClickAvatarDelete(); });
    handle("OnClickAvatarEdit", [this] { OnClickAvatarEdit(); });
    handle("OnClickStudio", [this] { OnClickStudio(); });
    handle("OnClickOpenFolder", [this] { OnClickOpenFolder(); });
    iWarning = -1;
}

// ---- Messages ----

void SInfoController::Warning(int iParam) {
    show(Sound::Click, {GO_ButtonAccept, GO_ButtonCancel}, std::string(tr(iParam == 1 ? "scene.info.exit" : "scene.info.reset")),
         [this, iParam] { iWarning = iParam == 1 ? 1 : 0; });
}

void SInfoController::LimitAvatarMaxcount(int n) {
    show(Sound::Warning, {GO_ButtonOkay}, withValue(tr("scene.info.avatarLimit"), std::to_string(n)));
}

void SInfoController::LimitItemMaxcount(int n) {
    show(Sound::Warning, {GO_ButtonOkay}, withValue(tr("scene.info.itemLimit"), std::to_string(n)));
}

void SInfoController::DeleteAllItems(int iKind) {
    static constexpr std::string_view kTexts[] = {
        "scene.info.deleteAllAvatars", "scene.info.deleteAllItems",   "scene.info.deleteAllAnimals",
        "scene.info.deleteAllEffects", "scene.info.deleteAllBubbles", "scene.info.deleteAllLetters",
    };
    if (iKind < 0 || iKind > 5) return;
    show(Sound::None, {GO_ButtonDeleteAllItems, GO_ButtonCancel}, std::string(tr(kTexts[iKind])));
}

void SInfoController::FailStudio() { show(Sound::Warning, {GO_ButtonOkay}, std::string(tr("scene.info.failStudio"))); }
void SInfoController::GoStudio() { show(Sound::None, {GO_ButtonStudio, GO_ButtonCancel}, std::string(tr("scene.info.goStudio"))); }

void SInfoController::AvatarAdd() { show(Sound::None, {GO_ButtonAvatarAdd, GO_ButtonCancel}, std::string(tr("scene.info.avatarAdd"))); }
void SInfoController::AvatarAddFull() { show(Sound::Warning, {GO_ButtonOkay}, std::string(tr("scene.info.avatarAddFull"))); }
void SInfoController::AvatarFileError() { show(Sound::Warning, {GO_ButtonOkay}, std::string(tr("scene.info.avatarFileError"))); }

void SInfoController::AvatarCopy(bool bSuccess) {
    if (bSuccess) show(Sound::None, {GO_ButtonOkay}, std::string(tr("scene.info.avatarCopied")));
    else show(Sound::Warning, {GO_ButtonOkay}, std::string(tr("scene.info.copyFull")));
}

void SInfoController::AvatarCopyFailed() { show(Sound::Warning, {GO_ButtonOkay}, std::string(tr("scene.info.avatarCopyFailed"))); }

void SInfoController::AvatarDelete() {
    show(Sound::None, {GO_ButtonAvatarDelete, GO_ButtonCancel}, std::string(tr("scene.info.avatarDelete")));
}

void SInfoController::AvatarDeleteFailed() {
    show(Sound::Warning, {GO_ButtonOkay}, std::string(tr("scene.info.avatarDeleteFailed")));
}

void SInfoController::AvatarEdit() { show(Sound::None, {GO_ButtonAvatarEdit, GO_ButtonCancel}, std::string(tr("scene.info.avatarEdit"))); }

void SInfoController::SceneAddFull() { show(Sound::Warning, {GO_ButtonOkay}, std::string(tr("scene.info.sceneAddFull"))); }
void SInfoController::SceneListError() { show(Sound::Warning, {GO_ButtonOkay}, std::string(tr("scene.info.sceneListError"))); }

void SInfoController::SceneDelete(int iIndex) {
    show(Sound::None, {GO_ButtonDeleteSave, GO_ButtonCancel}, std::string(tr("scene.info.sceneDelete")),
         [this, iIndex] { iClickedIndex = iIndex; });
}

void SInfoController::SaveOverwrite(int iIndex) {
    show(Sound::None, {GO_ButtonOverwrite, GO_ButtonCancel}, std::string(tr("scene.info.saveOverwrite")),
         [this, iIndex] { iClickedIndex = iIndex; });
}

void SInfoController::SceneCopy(bool bSuccess) {
    if (bSuccess) show(Sound::None, {GO_ButtonOkay}, std::string(tr("scene.info.sceneCopied")));
    else show(Sound::Warning, {GO_ButtonOkay}, std::string(tr("scene.info.copyFull")));
}

void SInfoController::SceneSaveFailed() { show(Sound::Warning, {GO_ButtonOkay}, std::string(tr("scene.info.saveFailed"))); }
void SInfoController::SceneCopyFailed() { show(Sound::Warning, {GO_ButtonOkay}, std::string(tr("scene.info.copyFailed"))); }
void SInfoController::SceneDeleteFailed() { show(Sound::Warning, {GO_ButtonOkay}, std::string(tr("scene.info.deleteFailed"))); }
void SInfoController::SceneTitleFailed() { show(Sound::Warning, {GO_ButtonOkay}, std::string(tr("scene.info.titleFailed"))); }

void SInfoController::CompletePicture(const std::string& text, const std::string& folderLink) {
    CompleteMovie(text, folderLink);
}

void SInfoController::CompleteMovie(const std::string& text, const std::string& folderLink) {
    if (folderLink.empty()) {
        show(Sound::Click, {GO_ButtonOkay}, text);
        return;
    }
    show(Sound::Click, {GO_ButtonOpenFolder, GO_ButtonDone}, text, [this, folderLink] { m_folderLink = folderLink; });
}

void SInfoController::FailPermission() { show(Sound::Warning, {GO_ButtonOkay}, std::string(tr("capture.failPermission"))); }

void SInfoController::FailSave(const std::string& text) { show(Sound::Warning, {GO_ButtonOkay}, text); }

// ---- Buttons ----

void SInfoController::OnClickClose() {
    if (closing()) return;
    if (SC_Sounds) SC_Sounds->PlayClick();
    iWarning = -1;
    close();
}

void SInfoController::OnClickOpenFolder() {
    if (closing()) return;
    if (!m_folderLink.empty()) engine().platform().device().openUrl(m_folderLink);
    OnClickClose();
}

void SInfoController::OnClickWarning() {
    if (closing()) return;
    if (SC_Sounds) SC_Sounds->PlayClick();
    close();
}

void SInfoController::OnClickDeleteAllItems() {
    if (closing()) return;
    bDeleteAllItem = true;
    OnClickClose();
}

void SInfoController::OnClickDeleteSaveData() {
    if (closing()) return;
    bDeleteSave = true;
    OnClickClose();
}

void SInfoController::OnClickOverwrite() {
    if (closing()) return;
    bOverWrite = true;
    OnClickClose();
}

void SInfoController::OnClickAvatarDelete() {
    if (closing()) return;
    bAvatarDelete = true;
    OnClickClose();
}

void SInfoController::OnClickAvatarAdd() {
    if (closing()) return;
    stopMusic();
    bAvatarAdd = true;
    OnClickClose();
}

void SInfoController::OnClickAvatarEdit() {
    if (closing()) return;
    stopMusic();
    bAvatarEdit = true;
    OnClickClose();
}

void SInfoController::OnClickStudio() {
    if (closing()) return;
    stopMusic();
    bGoStudio = true;
    OnClickClose();
}

void SInfoController::runAnswer() {
    const int warning = std::exchange(iWarning, -1);
    SceneController* sc = SC_Controller;
    if (warning == 1 && sc) sc->Exit();
    else if (warning == 0 && sc) sc->Init();
    if (std::exchange(bDeleteAllItem, false) && sc) sc->DeleteAllItems();
    if (std::exchange(bDeleteSave, false) && SL_Controller) SL_Controller->SceneDelete(iClickedIndex);
    if (std::exchange(bOverWrite, false) && SL_Controller) SL_Controller->SaveData(iClickedIndex, 1);
    // Both flags are cleared, whichever was set.
    const bool add = std::exchange(bAvatarAdd, false);
    const bool edit = std::exchange(bAvatarEdit, false);
    if ((add || edit) && sc) sc->AvatarAddEdit();
    if (std::exchange(bAvatarDelete, false) && sc) sc->AvatarDelete();
    if (std::exchange(bGoStudio, false) && sc) sc->GoStudio();
}

} // namespace bb
