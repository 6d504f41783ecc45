/*
 * Puts the editor's warnings, notices and questions on the screen and turns the child's answer
 * into a call on the editor or the save/load window. The message methods hand show() a sound, the
 * answer buttons and a text; questions that need more to act on also pass a function that stores
 * it in a member. A button handler doesn't run the scene action itself, apart from opening a
 * folder and sharing: it leaves m_question standing or records m_accepted, then closes.
 * runAnswer() takes both once the window has gone, so what a handler clears or keeps before
 * closing decides what happens.
 */
#include "scene/SInfoController.h"

#include "core/SoundsController.h"
#include "base/Check.h"
#include "core/Texts.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Text.h"

#include <string_view>
#include <vector>
#include <utility>

namespace bb::scene {

using core::tr;
using core::withValue;

// ---- Messages ----

void SInfoController::ask(core::Question question) {
    // The question is stored by the function given to show(), not before the call. It counts as
    // accepted if it is still set when runAnswer() runs, so a refusal has to clear it.
    show(Sound::Click, {m_view.GO_ButtonAccept, m_view.GO_ButtonCancel},
         std::string(tr(question == core::Question::Leave ? "scene.info.exit" : "scene.info.reset")),
         [this, question] { m_question = question; });
}

// SceneController passes the limit in force here, not the number of avatars placed.
void SInfoController::avatarLimit(int n) {
    show(Sound::Warning, {m_view.GO_ButtonOkay}, withValue(tr("scene.info.avatarLimit"), std::to_string(n)));
}

void SInfoController::itemLimit(int n) {
    show(Sound::Warning, {m_view.GO_ButtonOkay}, withValue(tr("scene.info.itemLimit"), std::to_string(n)));
}

void SInfoController::deleteAllQuestion(DeleteAll kind) {
    // By kind, in the order of DeleteAll.
    static constexpr std::string_view kTexts[] = {
        "scene.info.deleteAllAvatars", "scene.info.deleteAllItems",   "scene.info.deleteAllAnimals",
        "scene.info.deleteAllEffects", "scene.info.deleteAllBubbles", "scene.info.deleteAllLetters",
    };
    // The kind is the index into kTexts: Animals is 2 and picks "scene.info.deleteAllAnimals". A
    // new kind needs its text at the same position.
    show(Sound::None, {m_view.GO_ButtonDeleteAllItems, m_view.GO_ButtonCancel},
         std::string(tr(kTexts[static_cast<std::size_t>(kind)])));
}

void SInfoController::studioNeedsScenes() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.failStudio"))); }
void SInfoController::studioQuestion() { show(Sound::None, {m_view.GO_ButtonStudio, m_view.GO_ButtonCancel}, std::string(tr("scene.info.goStudio"))); }

void SInfoController::avatarAddQuestion() { show(Sound::None, {m_view.GO_ButtonAvatarAdd, m_view.GO_ButtonCancel}, std::string(tr("scene.info.avatarAdd"))); }
void SInfoController::avatarAddFull() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.avatarAddFull"))); }
void SInfoController::avatarFileError() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.avatarFileError"))); }

void SInfoController::avatarCopied(bool made) {
    if (made) show(Sound::None, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.avatarCopied")));
    else show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.copyFull")));
}

void SInfoController::avatarCopyFailed() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.avatarCopyFailed"))); }

// No number is kept for this question, unlike sceneDelete(): the editor finds the avatar through
// the hand-over.
void SInfoController::avatarDeleteQuestion() {
    show(Sound::None, {m_view.GO_ButtonAvatarDelete, m_view.GO_ButtonCancel}, std::string(tr("scene.info.avatarDelete")));
}

void SInfoController::avatarDeleteFailed() {
    show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.avatarDeleteFailed")));
}

void SInfoController::avatarEditQuestion() { show(Sound::None, {m_view.GO_ButtonAvatarEdit, m_view.GO_ButtonCancel}, std::string(tr("scene.info.avatarEdit"))); }

void SInfoController::sceneAddFull() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.sceneAddFull"))); }
void SInfoController::sceneListError() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.sceneListError"))); }

// Shares m_sceneNumber with saveOverwrite(). The button pressed, through m_accepted, decides
// whether that scene is deleted or overwritten.
void SInfoController::sceneDelete(int scene) {
    show(Sound::None, {m_view.GO_ButtonDeleteSave, m_view.GO_ButtonCancel}, std::string(tr("scene.info.sceneDelete")),
         [this, scene] { m_sceneNumber = scene; });
}

void SInfoController::saveOverwrite(int scene) {
    show(Sound::None, {m_view.GO_ButtonOverwrite, m_view.GO_ButtonCancel}, std::string(tr("scene.info.saveOverwrite")),
         [this, scene] { m_sceneNumber = scene; });
}

void SInfoController::sceneCopy(bool made) {
    if (made) show(Sound::None, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.sceneCopied")));
    else show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.copyFull")));
}

void SInfoController::sceneSaveFailed() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.saveFailed"))); }
void SInfoController::sceneCopyFailed() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.copyFailed"))); }
void SInfoController::sceneDeleteFailed() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.deleteFailed"))); }
void SInfoController::sceneTitleFailed() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("scene.info.titleFailed"))); }

void SInfoController::completePicture(const std::string& text, const std::string& folderLink) {
    completeMovie(text, folderLink);
}

void SInfoController::completeMovie(const std::string& text, const std::string& folderLink) {
    showSaved(text, folderLink);
}

// The share and done buttons serve both layouts, so their places and widths are set anew on each
// call; otherwise a message without a folder would keep the narrow row of an earlier one.
void SInfoController::showSaved(const std::string& text, const std::string& folderLink) {
    const bool folder = !folderLink.empty();
    // Three answers share the row narrower than two; the share's icon keeps to its left end.
    const std::vector<engine::Node*> row = folder ? std::vector<engine::Node*>{m_view.GO_ButtonOpenFolder, m_view.GO_ButtonShareFile,
                                                               m_view.GO_ButtonDone}
                                          : std::vector<engine::Node*>{m_view.GO_ButtonShareFile, m_view.GO_ButtonDone};
    const float width = folder ? 250.0f : 330.0f;
    const float step = folder ? 280.0f : 380.0f;
    for (std::size_t i = 0; i < row.size(); ++i) {
        // Centres the row on x = 0. Three buttons stand at -280, 0 and 280, two at -190 and 190.
        // The casts come before the halving, so that two buttons give an offset of 0.5 and not a
        // whole number.
        const float x = (static_cast<float>(i) - static_cast<float>(row.size() - 1) / 2) * step;
        row[i]->setPosition(Vec2{x, row[i]->position().y});
        row[i]->setSize(Vec2{width, row[i]->size().y});
    }
    // The icon's centre stays 62 units in from the button's left end: x is -63 at width 250 and
    // -103 at width 330.
    m_view.GO_ButtonShareFile_Icon->setPosition(Vec2{-width / 2 + 62, m_view.GO_ButtonShareFile_Icon->position().y});
    // The label gives up 120 units of the button's width, leaving 130 or 210.
    m_view.Txt_ShareFile->node().setSize(Vec2{width - 120, m_view.Txt_ShareFile->node().size().y});
    m_view.Txt_ShareFile->setText(std::string(tr("capture.share")));
    if (folder) {
        show(Sound::Click, {m_view.GO_ButtonOpenFolder, m_view.GO_ButtonShareFile, m_view.GO_ButtonDone}, text,
             [this, folderLink] { m_folderLink = folderLink; });
    } else {
        show(Sound::Click, {m_view.GO_ButtonShareFile, m_view.GO_ButtonDone}, text);
    }
}

void SInfoController::failPermission() { show(Sound::Warning, {m_view.GO_ButtonOkay}, std::string(tr("capture.failPermission"))); }

void SInfoController::failSave(const std::string& text) { show(Sound::Warning, {m_view.GO_ButtonOkay}, text); }

// ---- Buttons ----

void SInfoController::onClickClose() {
    if (closing()) return;
    if (sounds()) sounds()->playClick();
    m_question.reset();
    close();
}

void SInfoController::onClickOpenFolder() {
    if (closing()) return;
    // The link stays stored after closing, and a later message without a folder doesn't replace
    // it; that message doesn't offer this button.
    if (!m_folderLink.empty()) engine().platform().device().openUrl(m_folderLink);
    onClickClose();
}

void SInfoController::onClickShareFile() {
    // The closing test comes first, so a second press neither shares twice nor reaches the check.
    // Without an editor the window stays open.
    if (closing() || !BB_REQUIRE(m_editor, "the scene editor gave its message window no answers")) return;
    onClickClose();
    // In the tap itself: a browser opens its share sheet only for a tap being handled. A
    // failure's message follows once this window has gone.
    m_editor->shareSaved();
}

// Closes without clearing m_question, unlike onClickClose(), so a reset or leave question still
// open is carried out by runAnswer().
void SInfoController::onClickWarning() {
    if (closing()) return;
    if (sounds()) sounds()->playClick();
    close();
}

void SInfoController::accept(Accepted what) {
    // Tested before the answer is stored, or a second press on another button during closing could
    // replace the first answer.
    if (closing()) return;
    m_accepted = what;
    onClickClose();
}

void SInfoController::onClickDeleteAllItems() { accept(Accepted::DeleteAll); }
void SInfoController::onClickDeleteSaveData() { accept(Accepted::DeleteScene); }
void SInfoController::onClickOverwrite() { accept(Accepted::Overwrite); }
void SInfoController::onClickAvatarDelete() { accept(Accepted::DeleteAvatar); }

void SInfoController::onClickAvatarAdd() {
    // accept() makes the same test, but too late for the music: a press while the window closes
    // would already have stopped it.
    if (closing()) return;
    stopMusic();
    accept(Accepted::AvatarEditor);
}

void SInfoController::onClickAvatarEdit() {
    if (closing()) return;
    stopMusic();
    accept(Accepted::AvatarEditor);
}

void SInfoController::onClickStudio() {
    if (closing()) return;
    stopMusic();
    accept(Accepted::Studio);
}

void SInfoController::runAnswer() {
    // Both answers are emptied before any action runs, so an action that brings up a new message
    // can't find the old answer and repeat it.
    const std::optional<core::Question> question = std::exchange(m_question, std::nullopt);
    const std::optional<Accepted> accepted = std::exchange(m_accepted, std::nullopt);
    // An empty optional equals neither question, so a plain notice passes through both tests.
    if (question == core::Question::Leave && m_editor) m_editor->leaveToMenu();
    else if (question == core::Question::Reset && m_editor) m_editor->resetScene();
    if (!accepted) return;
    switch (*accepted) {
    case Accepted::DeleteAll:
        if (m_editor) m_editor->deleteAllShown();
        break;
    case Accepted::DeleteScene:
        // m_storage is null on a screen without the save/load window; the answer is then dropped.
        if (m_storage) m_storage->deleteScene(m_sceneNumber);
        break;
    case Accepted::Overwrite:
        if (m_storage) m_storage->overwriteScene(m_sceneNumber);
        break;
    // Adding and editing both end here; the hand-over tells the avatar editor which avatar is
    // meant.
    case Accepted::AvatarEditor:
        if (m_editor) m_editor->openAvatarEditor();
        break;
    case Accepted::DeleteAvatar:
        if (m_editor) m_editor->deleteChosenAvatar();
        break;
    case Accepted::Studio:
        if (m_editor) m_editor->openStudio();
        break;
    }
}

} // namespace bb::scene
