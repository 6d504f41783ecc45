#include "scene/SInfoController.h"

#include "core/SoundsController.h"
#include "core/Texts.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "scene/SceneController.h"

#include <string_view>
#include <utility>

namespace bb {

using core::tr;
using core::withValue;

// ---- Messages ----

void SInfoController::Warning(core::Question question) {
    show(Sound::Click, {m_view.GO_ButtonAccept, m_view.GO_ButtonCancel},
         std::string(tr(question == core::Question::Leave ? "scene.info.exit" : "scene.info.reset")),
         [this, question] { iWarning = question; });
}

void SInfoController::LimitAvatarMaxcount(int n) {
    show(Sound::Warning, {m_view.GO_ButtonOkay}, withValue(tr("scene.info.avatarLimit"), std::to_string(n)));
}

void SInfoController::LimitItemMaxcount(int n) {
    show(Sound::Warning, {m_view.GO_ButtonOkay}, withValue(tr("scene.info.itemLimit"), std::to_string(n)));
}

void SInfoController::DeleteAllItems(DeleteAll kind) {
    // By kind, in the order of DeleteAll.
    static constexpr std::string_view kTexts[] = {
        "scene.info.deleteAllAvatars", "scene.info.deleteAllItems",   "scene.info.deleteAllAnimals",
        "scene.info.deleteAllEffects", "scene.info.deleteAllBubbles", "scene.info.deleteAllLetters",
    };
    show(Sound::None, {m_view.GO_ButtonDeleteAllItems, m_view.GO_ButtonCancel},
         std::string(tr(kTexts[static_cast<std::size_t>(kind)])));
}

void SInfoController::FailStudio() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.failStudio"))); }
void SInfoController::GoStudio() { show(Sound::None, {m_view.GO_ButtonStudio, m_view.GO_ButtonCancel}, std::string(tr("scene.info.goStudio"))); }

void SInfoController::AvatarAdd() { show(Sound::None, {m_view.GO_ButtonAvatarAdd, m_view.GO_ButtonCancel}, std::string(tr("scene.info.avatarAdd"))); }
void SInfoController::AvatarAddFull() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.avatarAddFull"))); }
void SInfoController::AvatarFileError() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.avatarFileError"))); }

void SInfoController::AvatarCopy(bool bSuccess) {
    if (bSuccess) show(Sound::None, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.avatarCopied")));
    else show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.copyFull")));
}

void SInfoController::AvatarCopyFailed() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.avatarCopyFailed"))); }

void SInfoController::AvatarDelete() {
    show(Sound::None, {m_view.GO_ButtonAvatarDelete, m_view.GO_ButtonCancel}, std::string(tr("scene.info.avatarDelete")));
}

void SInfoController::AvatarDeleteFailed() {
    show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.avatarDeleteFailed")));
}

void SInfoController::AvatarEdit() { show(Sound::None, {m_view.GO_ButtonAvatarEdit, m_view.GO_ButtonCancel}, std::string(tr("scene.info.avatarEdit"))); }

void SInfoController::SceneAddFull() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.sceneAddFull"))); }
void SInfoController::SceneListError() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.sceneListError"))); }

void SInfoController::SceneDelete(int iIndex) {
    show(Sound::None, {m_view.GO_ButtonDeleteSave, m_view.GO_ButtonCancel}, std::string(tr("scene.info.sceneDelete")),
         [this, iIndex] { iClickedIndex = iIndex; });
}

void SInfoController::SaveOverwrite(int iIndex) {
    show(Sound::None, {m_view.GO_ButtonOverwrite, m_view.GO_ButtonCancel}, std::string(tr("scene.info.saveOverwrite")),
         [this, iIndex] { iClickedIndex = iIndex; });
}

void SInfoController::SceneCopy(bool bSuccess) {
    if (bSuccess) show(Sound::None, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.sceneCopied")));
    else show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.copyFull")));
}

void SInfoController::SceneSaveFailed() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.saveFailed"))); }
void SInfoController::SceneCopyFailed() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.copyFailed"))); }
void SInfoController::SceneDeleteFailed() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.deleteFailed"))); }
void SInfoController::SceneTitleFailed() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.titleFailed"))); }

void SInfoController::CompletePicture(const std::string& text, const std::string& folderLink) {
    CompleteMovie(text, folderLink);
}

void SInfoController::CompleteMovie(const std::string& text, const std::string& folderLink) {
    if (folderLink.empty()) {
        show(Sound::Click, {m_view.GO_ButtonOkay}, text);
        return;
    }
    show(Sound::Click, {m_view.GO_ButtonOpenFolder, m_view.GO_ButtonDone}, text, [this, folderLink] { m_folderLink = folderLink; });
}

void SInfoController::FailPermission() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("capture.failPermission"))); }

void SInfoController::FailSave(const std::string& text) { show(Sound::Warning, {m_view.GO_ButtonOkay}, text); }

// ---- Buttons ----

void SInfoController::onClickClose() {
    if (closing()) return;
    if (sounds()) sounds()->playClick();
    iWarning.reset();
    close();
}

void SInfoController::onClickOpenFolder() {
    if (closing()) return;
    if (!m_folderLink.empty()) engine().platform().device().openUrl(m_folderLink);
    onClickClose();
}

void SInfoController::onClickWarning() {
    if (closing()) return;
    if (sounds()) sounds()->playClick();
    close();
}

void SInfoController::onClickDeleteAllItems() {
    if (closing()) return;
    bDeleteAllItem = true;
    onClickClose();
}

void SInfoController::onClickDeleteSaveData() {
    if (closing()) return;
    bDeleteSave = true;
    onClickClose();
}

void SInfoController::onClickOverwrite() {
    if (closing()) return;
    bOverWrite = true;
    onClickClose();
}

void SInfoController::onClickAvatarDelete() {
    if (closing()) return;
    bAvatarDelete = true;
    onClickClose();
}

void SInfoController::onClickAvatarAdd() {
    if (closing()) return;
    stopMusic();
    bAvatarAdd = true;
    onClickClose();
}

void SInfoController::onClickAvatarEdit() {
    if (closing()) return;
    stopMusic();
    bAvatarEdit = true;
    onClickClose();
}

void SInfoController::onClickStudio() {
    if (closing()) return;
    stopMusic();
    bGoStudio = true;
    onClickClose();
}

void SInfoController::runAnswer() {
    const std::optional<core::Question> question = std::exchange(iWarning, std::nullopt);
    SceneController* sc = SC_Controller;
    if (question == core::Question::Leave && sc) sc->Exit();
    else if (question == core::Question::Reset && sc) sc->Init();
    if (std::exchange(bDeleteAllItem, false) && sc) sc->DeleteAllItems();
    if (std::exchange(bDeleteSave, false) && SL_Controller) SL_Controller->deleteScene(iClickedIndex);
    if (std::exchange(bOverWrite, false) && SL_Controller) SL_Controller->overwriteScene(iClickedIndex);
    // Both flags are cleared, whichever was set.
    const bool add = std::exchange(bAvatarAdd, false);
    const bool edit = std::exchange(bAvatarEdit, false);
    if ((add || edit) && sc) sc->AvatarAddEdit();
    if (std::exchange(bAvatarDelete, false) && sc) sc->AvatarDelete();
    if (std::exchange(bGoStudio, false) && sc) sc->GoStudio();
}

} // namespace bb
