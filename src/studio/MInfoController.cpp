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

void MInfoController::bind() {
    bindMessageWindow("studio message window");
    GO_ButtonOkay = answerButton("GO_ButtonOkay");
    GO_ButtonCancel = answerButton("GO_ButtonCancel");
    GO_ButtonScene = answerButton("GO_ButtonScene");
    GO_ButtonMain = answerButton("GO_ButtonMain");
    GO_ButtonDeleteMovie = answerButton("GO_ButtonDeleteMovie");
    GO_ButtonDeleteMovieFile = answerButton("GO_ButtonDeleteMovieFile");
    GO_ButtonDeleteFrame = answerButton("GO_ButtonDeleteFrame");
    handle("OnClickClose", [this] { OnClickClose(); });
    handle("OnClickMain", [this] { OnClickMain(); });
    handle("OnClickScene", [this] { OnClickScene(); });
    handle("OnClickDeleteFrame", [this] { OnClickDeleteFrame(); });
    handle("OnClickDeleteMovie", [this] { OnClickDeleteMovie(); });
    handleInt("OnClickSaveMovie", [this](int flag) { OnClickSaveMovie(flag); });
}

static std::string words(std::string_view id) { return std::string(tr(id)); }

void MInfoController::GoMain() { show(Sound::Click, {GO_ButtonMain, GO_ButtonCancel}, words("studio.info.goMain")); }
void MInfoController::GoScene() { show(Sound::None, {GO_ButtonScene, GO_ButtonCancel}, words("studio.info.goScene")); }
void MInfoController::GoStudio() { show(Sound::None, {GO_ButtonDeleteMovie}, words("studio.info.goStudio")); }
void MInfoController::FrameCountError() { show(Sound::Warning, {GO_ButtonOkay}, words("studio.info.frameCount")); }
void MInfoController::MovieAddFull() { show(Sound::Warning, {GO_ButtonOkay}, words("studio.info.movieAddFull")); }

void MInfoController::LimitFrameMaxcount(int iMaxCount) {
    show(Sound::Warning, {GO_ButtonOkay}, withValue(tr("studio.info.frameLimit"), std::to_string(iMaxCount)));
}

void MInfoController::FrameCopy(bool bSuccess) {
    if (bSuccess) show(Sound::None, {GO_ButtonOkay}, words("studio.info.frameCopied"));
    else show(Sound::Warning, {GO_ButtonOkay}, words("studio.info.copyFull"));
}

void MInfoController::MovieCopy(bool bSuccess) {
    if (bSuccess) show(Sound::None, {GO_ButtonOkay}, words("studio.info.movieCopied"));
    else show(Sound::Warning, {GO_ButtonOkay}, words("studio.info.copyFull"));
}

void MInfoController::SceneFileError() { show(Sound::Warning, {GO_ButtonOkay}, words("studio.info.sceneFileError")); }
void MInfoController::MovieFileError() { show(Sound::Warning, {GO_ButtonOkay}, words("studio.info.movieFileError")); }
void MInfoController::MovieShortened(int iMaxCount) {
    show(Sound::Warning, {GO_ButtonOkay}, withValue(tr("studio.info.movieShortened"), std::to_string(iMaxCount)));
}

void MInfoController::MovieSaveError() { show(Sound::Warning, {GO_ButtonOkay}, words("studio.info.saveFailed")); }

void MInfoController::MovieExported(const std::string& text) { show(Sound::Click, {GO_ButtonOkay}, text); }
void MInfoController::ExportFailed(const std::string& text) { show(Sound::Warning, {GO_ButtonOkay}, text); }

void MInfoController::DeleteFrame(int iIndex) {
    show(Sound::None, {GO_ButtonDeleteFrame, GO_ButtonCancel},
         withValue(tr("studio.info.deleteFrame"), std::to_string(iIndex + 1)), [this, iIndex] { iClickedIndex = iIndex; });
}

void MInfoController::MovieDelete(int iParam) {
    show(Sound::None, {GO_ButtonDeleteMovieFile, GO_ButtonCancel}, words("studio.info.deleteMovie"),
         [this, iParam] { iClickedIndex = iParam; });
}

// ---- Buttons ----

void MInfoController::OnClickClose() {
    if (closing()) return;
    if (SC_Sounds) SC_Sounds->PlayClick();
    close();
}

void MInfoController::OnClickMain() {
    if (closing()) return;
    stopMusic();
    bGoMain = true;
    OnClickClose();
}

void MInfoController::OnClickScene() {
    if (closing()) return;
    stopMusic();
    bGoScene = true;
    OnClickClose();
}

void MInfoController::OnClickDeleteFrame() {
    if (closing()) return;
    bDeleteFrame = true;
    OnClickClose();
}

void MInfoController::OnClickDeleteMovie() {
    if (closing()) return;
    bDeleteMovie = true;
    OnClickClose();
}

void MInfoController::OnClickSaveMovie(int iFlag) {
    if (closing() || !E_Controller) return;
    if (iFlag == 1 && E_Controller->GetFrameCount() < 2) {
        GO_ButtonDeleteMovie->setActive(false);
        FrameCountError();
        return;
    }
    if (iFlag == 1 && !E_Controller->SaveData()) {
        // Nothing was written, so the editor stays open with everything the child made.
        GO_ButtonDeleteMovie->setActive(false);
        MovieSaveError();
        return;
    }
    if (SC_Sounds) SC_Sounds->PlayClick();
    GO_ButtonOkay->setActive(true);
    GO_ButtonDeleteMovie->setActive(false);
    bGoStudio = true;
    // Leaving a new movie unsaved really discards it; leaving an existing one keeps its file as
    // it was, so that is what the child is told.
    std::string_view id = iFlag == 1                   ? "studio.info.saved"
                          : E_Controller->IsNewMovie() ? "studio.info.discarded"
                                                       : "studio.info.notSaved";
    Txt_Info->setText(words(id));
}

void MInfoController::runAnswer() {
    if (std::exchange(bGoMain, false) && SC_Controller) SC_Controller->Exit();
    if (std::exchange(bGoScene, false) && SC_Controller) SC_Controller->GoScene();
    if (std::exchange(bGoStudio, false) && E_Controller) E_Controller->OnClickClose();
    if (std::exchange(bDeleteFrame, false) && E_Controller) E_Controller->FrameDelete(iClickedIndex);
    if (std::exchange(bDeleteMovie, false) && SC_Controller) SC_Controller->MovieDelete(iClickedIndex);
}

} // namespace bb
