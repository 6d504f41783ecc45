#include "studio/MInfoController.h"

#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "engine/Text.h"
#include "studio/EditController.h"
#include "studio/StudioController.h"

#include <string>
#include <string_view>
#include <utility>

namespace bb {

using core::tr;
using core::withValue;

static std::string words(std::string_view id) { return std::string(tr(id)); }

void MInfoController::GoMain() { show(Sound::Click, {m_view.GO_ButtonMain, m_view.GO_ButtonCancel}, words("studio.info.goMain")); }
void MInfoController::GoScene() { show(Sound::None, {m_view.GO_ButtonScene, m_view.GO_ButtonCancel}, words("studio.info.goScene")); }
void MInfoController::GoStudio() { show(Sound::None, {m_view.GO_ButtonDeleteMovie}, words("studio.info.goStudio")); }
void MInfoController::FrameCountError() { show(Sound::Warning, {m_view.GO_ButtonOkay}, words("studio.info.frameCount")); }
void MInfoController::MovieAddFull() { show(Sound::Warning, {m_view.GO_ButtonOkay}, words("studio.info.movieAddFull")); }

void MInfoController::LimitFrameMaxcount(int iMaxCount) {
    show(Sound::Warning, {m_view.GO_ButtonOkay}, withValue(tr("studio.info.frameLimit"), std::to_string(iMaxCount)));
}

void MInfoController::FrameCopy(bool bSuccess) {
    if (bSuccess) show(Sound::None, {m_view.GO_ButtonOkay}, words("studio.info.frameCopied"));
    else show(Sound::Warning, {m_view.GO_ButtonOkay}, words("studio.info.copyFull"));
}

void MInfoController::MovieCopy(bool bSuccess) {
    if (bSuccess) show(Sound::None, {m_view.GO_ButtonOkay}, words("studio.info.movieCopied"));
    else show(Sound::Warning, {m_view.GO_ButtonOkay}, words("studio.info.copyFull"));
}

void MInfoController::SceneFileError() { show(Sound::Warning, {m_view.GO_ButtonOkay}, words("studio.info.sceneFileError")); }
void MInfoController::MovieFileError() { show(Sound::Warning, {m_view.GO_ButtonOkay}, words("studio.info.movieFileError")); }
void MInfoController::MovieShortened(int iMaxCount) {
    show(Sound::Warning, {m_view.GO_ButtonOkay}, withValue(tr("studio.info.movieShortened"), std::to_string(iMaxCount)));
}

void MInfoController::MovieSaveError() { show(Sound::Warning, {m_view.GO_ButtonOkay}, words("studio.info.saveFailed")); }

void MInfoController::MovieExported(const std::string& text) { show(Sound::Click, {m_view.GO_ButtonOkay}, text); }
void MInfoController::ExportFailed(const std::string& text) { show(Sound::Warning, {m_view.GO_ButtonOkay}, text); }

void MInfoController::DeleteFrame(int iIndex) {
    show(Sound::None, {m_view.GO_ButtonDeleteFrame, m_view.GO_ButtonCancel},
         withValue(tr("studio.info.deleteFrame"), std::to_string(iIndex + 1)), [this, iIndex] { iClickedIndex = iIndex; });
}

void MInfoController::MovieDelete(int iParam) {
    show(Sound::None, {m_view.GO_ButtonDeleteMovieFile, m_view.GO_ButtonCancel}, words("studio.info.deleteMovie"),
         [this, iParam] { iClickedIndex = iParam; });
}

// ---- Buttons ----

void MInfoController::onClickClose() {
    if (closing()) return;
    if (sounds()) sounds()->playClick();
    close();
}

void MInfoController::onClickMain() {
    if (closing()) return;
    stopMusic();
    bGoMain = true;
    onClickClose();
}

void MInfoController::onClickScene() {
    if (closing()) return;
    stopMusic();
    bGoScene = true;
    onClickClose();
}

void MInfoController::onClickDeleteFrame() {
    if (closing()) return;
    bDeleteFrame = true;
    onClickClose();
}

void MInfoController::onClickDeleteMovie() {
    if (closing()) return;
    bDeleteMovie = true;
    onClickClose();
}

void MInfoController::onClickSaveMovie(int iFlag) {
    if (closing() || !E_Controller) return;
    if (iFlag == 1 && E_Controller->GetFrameCount() < 2) {
        m_view.GO_ButtonDeleteMovie->setActive(false);
        FrameCountError();
        return;
    }
    if (iFlag == 1 && !E_Controller->SaveData()) {
        // Nothing was written, so the editor stays open with everything the child made.
        m_view.GO_ButtonDeleteMovie->setActive(false);
        MovieSaveError();
        return;
    }
    if (sounds()) sounds()->playClick();
    m_view.GO_ButtonOkay->setActive(true);
    m_view.GO_ButtonDeleteMovie->setActive(false);
    bGoStudio = true;
    // Leaving a new movie unsaved really discards it; leaving an existing one keeps its file as
    // it was, so that is what the child is told.
    std::string_view id = iFlag == 1                   ? "studio.info.saved"
                          : E_Controller->IsNewMovie() ? "studio.info.discarded"
                                                       : "studio.info.notSaved";
    setText(words(id));
}

void MInfoController::runAnswer() {
    if (std::exchange(bGoMain, false) && SC_Controller) SC_Controller->Exit();
    if (std::exchange(bGoScene, false) && SC_Controller) SC_Controller->GoScene();
    if (std::exchange(bGoStudio, false) && E_Controller) E_Controller->OnClickClose();
    if (std::exchange(bDeleteFrame, false) && E_Controller) E_Controller->FrameDelete(iClickedIndex);
    if (std::exchange(bDeleteMovie, false) && SC_Controller) SC_Controller->MovieDelete(iClickedIndex);
}

} // namespace bb
