/*
 * Puts the studio's notices and questions into one message window and carries out what the child
 * accepts. A question hands its text, its buttons and often a subject to show; a press records an
 * answer through accept and closes the window, and runAnswer later passes that answer, with
 * m_subject where it needs one, to the studio or the editor. Sharing and saving are the
 * exceptions: they call out during the press itself. setAnswers has to come before such presses,
 * because runAnswer drops an answer when either receiver is missing.
 */
#include "studio/MInfoController.h"

#include "base/Check.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "engine/Text.h"

#include <string>
#include <string_view>
#include <utility>

namespace bb::studio {

using core::tr;
using core::withValue;

namespace {

std::string words(std::string_view id) { return std::string(tr(id)); }

struct NoticeText {
    std::string_view id;
    bool warning;      // the warning sound, else none
    bool namesValue;   // the text names the notice's value
};

// A new Notice needs a case here; the movie file error text at the end is the fallback for a value
// without one.
NoticeText textOf(Notice notice) {
    switch (notice) {
    case Notice::TooFewFrames: return {"studio.info.frameCount", true, false};
    case Notice::MoviesFull: return {"studio.info.movieAddFull", true, false};
    case Notice::FrameLimit: return {"studio.info.frameLimit", true, true};
    case Notice::FrameCopied: return {"studio.info.frameCopied", false, false};
    case Notice::MovieCopied: return {"studio.info.movieCopied", false, false};
    case Notice::CopyFull: return {"studio.info.copyFull", true, false};
    case Notice::SceneFileError: return {"studio.info.sceneFileError", true, false};
    case Notice::MovieFileError: return {"studio.info.movieFileError", true, false};
    case Notice::MovieShortened: return {"studio.info.movieShortened", true, true};
    case Notice::SaveFailed: return {"studio.info.saveFailed", true, false};
    }
    BB_REQUIRE(false, "a studio notice without its text");
    return {"studio.info.movieFileError", true, false};
}

} // namespace

void MInfoController::setAnswers(StudioAnswers& studio, EditorAnswers& editor) {
    m_studio = &studio;
    m_editor = &editor;
}

// ---- Messages ----

void MInfoController::tell(Notice notice, int value) {
    const NoticeText t = textOf(notice);
    show(t.warning ? Sound::Warning : Sound::None, {m_view.GO_ButtonOkay},
         t.namesValue ? withValue(tr(t.id), std::to_string(value)) : words(t.id));
}

void MInfoController::tellExport(bool saved, const std::string& text) {
    if (!saved) {
        show(Sound::Warning, {m_view.GO_ButtonOkay}, text);
        return;
    }
    m_view.Txt_ShareFile->setText(words("capture.share"));
    show(Sound::Click, {m_view.GO_ButtonShareFile, m_view.GO_ButtonDone}, text);
}

// The movie number reaches m_subject through the callback given to show; runAnswer reads it from
// there for either format.
void MInfoController::askExportFormat(int movie) {
    m_view.Txt_ExportGif->setText(words("studio.export.gif"));
    m_view.Txt_ExportVideo->setText(words("studio.export.video"));
    show(Sound::None, {m_view.GO_ButtonExportGif, m_view.GO_ButtonExportVideo, m_view.GO_ButtonExportCancel},
         words("studio.export.question"), [this, movie] { m_subject = movie; });
}

void MInfoController::askLeaveToMenu() {
    show(Sound::Click, {m_view.GO_ButtonMain, m_view.GO_ButtonCancel}, words("studio.info.goMain"));
}

void MInfoController::askLeaveToScene() {
    show(Sound::None, {m_view.GO_ButtonScene, m_view.GO_ButtonCancel}, words("studio.info.goScene"));
}

// GO_ButtonDeleteMovie carries the save and don't save pair, which onClickSaveMovie switches off
// again; the question about deleting a movie file uses GO_ButtonDeleteMovieFile.
void MInfoController::askSaveMovie() {
    show(Sound::None, {m_view.GO_ButtonDeleteMovie}, words("studio.info.goStudio"));
}

// The text counts frames from 1 and m_subject from 0: index 4 is asked about as frame 5, and
// deleteFrame gets 4.
void MInfoController::askDeleteFrame(int index) {
    show(Sound::None, {m_view.GO_ButtonDeleteFrame, m_view.GO_ButtonCancel},
         withValue(tr("studio.info.deleteFrame"), std::to_string(index + 1)), [this, index] { m_subject = index; });
}

void MInfoController::askDeleteMovie(int movie) {
    show(Sound::None, {m_view.GO_ButtonDeleteMovieFile, m_view.GO_ButtonCancel}, words("studio.info.deleteMovie"),
         [this, movie] { m_subject = movie; });
}

// ---- Buttons ----

void MInfoController::onClickClose() {
    // Closing this way leaves m_answer as it is: None for a question that was turned down, so
    // nothing runs, but CloseEditor once onClickSaveMovie has gone through.
    if (closing()) return;
    if (sounds()) sounds()->playClick();
    close();
}

// The answer is stored before closing because runAnswer reads it afterwards; the closing check
// keeps a second press from replacing the first.
void MInfoController::accept(Answer answer) {
    if (closing()) return;
    m_answer = answer;
    onClickClose();
}

void MInfoController::onClickMain() {
    // Checked here as well as in accept, so that a press on a closing window doesn't stop the
    // music.
    if (closing()) return;
    stopMusic();
    accept(Answer::LeaveToMenu);
}

void MInfoController::onClickScene() {
    if (closing()) return;
    stopMusic();
    accept(Answer::LeaveToScene);
}

void MInfoController::onClickDeleteFrame() { accept(Answer::DeleteFrame); }

void MInfoController::onClickDeleteMovie() { accept(Answer::DeleteMovie); }

void MInfoController::onClickExportGif() { accept(Answer::ExportGif); }

void MInfoController::onClickExportVideo() { accept(Answer::ExportVideo); }

void MInfoController::onClickShareFile() {
    if (closing() || !BB_REQUIRE(m_studio, "the studio gave its message window nobody to answer")) return;
    // No answer is recorded, so runAnswer has nothing left to do after this close.
    onClickClose();
    // At once, in the tap itself: a browser opens its share sheet only for a tap being handled.
    // A failure's message follows once this window has gone.
    m_studio->shareExport();
}

// Saving has to pass two tests, at least 2 frames and then a successful write; failing either
// swaps the pair for a notice and records no answer, so closing that notice returns to the editor.
// Not saving skips both.
void MInfoController::onClickSaveMovie(int save) {
    if (closing() || !BB_REQUIRE(m_editor, "the studio gave its message window no editor")) return;
    if (save == 1 && m_editor->frameCount() < 2) {
        m_view.GO_ButtonDeleteMovie->setActive(false);
        tell(Notice::TooFewFrames);
        return;
    }
    if (save == 1 && !m_editor->saveMovie()) {
        // Nothing was written, so the editor stays open with everything the child made.
        m_view.GO_ButtonDeleteMovie->setActive(false);
        tell(Notice::SaveFailed);
        return;
    }
    if (sounds()) sounds()->playClick();
    // The window stays open to report the result: okay takes the place of the pair, and the close
    // that follows runs CloseEditor.
    m_view.GO_ButtonOkay->setActive(true);
    m_view.GO_ButtonDeleteMovie->setActive(false);
    // The okay that follows closes the editor behind this window.
    m_answer = Answer::CloseEditor;
    // Leaving a new movie unsaved really discards it; leaving an existing one keeps its file as
    // it was, so that is what the child is told.
    std::string_view id = save == 1                 ? "studio.info.saved"
                          : m_editor->isNewMovie() ? "studio.info.discarded"
                                                   : "studio.info.notSaved";
    setText(words(id));
}

void MInfoController::runAnswer() {
    // Cleared before it runs, so that a later message closed without an answer doesn't repeat this
    // one.
    const Answer answer = std::exchange(m_answer, Answer::None);
    if (answer == Answer::None) return;
    // The studio gives the window whom its answers act on when it binds.
    if (!BB_REQUIRE(m_studio && m_editor, "the studio's message window has nobody to answer")) return;
    switch (answer) {
    case Answer::None: return;
    case Answer::LeaveToMenu: m_studio->leaveTo(core::Destination::Menu); return;
    case Answer::LeaveToScene: m_studio->leaveTo(core::Destination::Scene); return;
    case Answer::CloseEditor: m_editor->closeEditor(); return;
    case Answer::DeleteFrame: m_editor->deleteFrame(m_subject); return;
    case Answer::DeleteMovie: m_studio->deleteMovie(m_subject); return;
    case Answer::ExportGif: m_studio->exportMovie(m_subject, false); return;
    case Answer::ExportVideo: m_studio->exportMovie(m_subject, true); return;
    }
}

} // namespace bb::studio
