#include "avatar/AInfoController.h"

#include "assets/Pictures.h"
#include "base/Check.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Text.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

namespace bb::avatar {

using core::tr;

void AInfoController::showMessage(Message message) {
    std::string_view id;
    switch (message) {
    case Message::ResetQuestion: id = "avatar.info.resetQuestion"; break;
    case Message::LeaveQuestion: id = "avatar.info.exitQuestion"; break;
    case Message::SaveQuestion: id = "avatar.info.saveQuestion"; break;
    case Message::Saved: id = "avatar.info.saved"; break;
    case Message::Deleted: id = "avatar.info.deleted"; break;
    case Message::ChangesNotSaved: id = "avatar.info.changesNotSaved"; break;
    case Message::NotSaved: id = "avatar.info.notSaved"; break;
    }
    setText(std::string(tr(id)));
}

void AInfoController::ask(core::Question question) {
    if (closing()) return;
    if (sounds()) sounds()->playClick();
    open();
    m_view.GO_ButtonAccept->setActive(true);
    m_view.GO_ButtonCancel->setActive(true);
    m_question = question;
    showMessage(question == core::Question::Reset ? Message::ResetQuestion : Message::LeaveQuestion);
}

void AInfoController::askToSave() {
    if (closing()) return;
    if (!BB_REQUIRE(m_editor, "the avatar editor's message window has no editor")) return;
    open();
    m_view.GO_ButtonDeleteAvatar->setActive(true);
    showMessage(Message::SaveQuestion);
    // The two answers carry words as well as icons: which one keeps the avatar must be plain.
    // Declining deletes no file, so for an avatar that is already on the shelf the choice says
    // what it does ("Don't save") instead of promising a deletion.
    m_declineKeepsFile = m_editor->editsSavedAvatar();
    setAnswerWords(*m_view.Txt_SaveAvatar, *m_view.Txt_DeleteAvatar, std::string(tr("avatar.info.save")),
                   std::string(tr(m_declineKeepsFile ? "avatar.info.dontSave" : "avatar.info.delete")));
    if (auto* i = m_view.Btn_DeleteAvatar_Icon->get<engine::Image>())
        i->setPicture(m_declineKeepsFile ? pic::ui::kIconClose : pic::ui::kIconTrash);
}

void AInfoController::setAnswerWords(engine::Text& save, engine::Text& decline, std::string saveWords,
                                     std::string declineWords) {
    if (m_answerSize <= 0) m_answerSize = save.fontSize();
    float size = m_answerSize;
    if (engine::Engine* e = engineOrNull()) {
        for (auto [label, words] : {std::pair{&save, &saveWords}, std::pair{&decline, &declineWords}}) {
            const float pixelScale = e->mapping().scale() * std::abs(label->node().restingWorldScale().y);
            if (pixelScale <= 0) continue;
            platform::TextStyle style = label->style();
            style.size = m_answerSize;
            engine::TextFit fit = label->fit();
            fit.wrap = false;
            const platform::TextLayout laid = engine::TextCache::layout(e->platform().text(), *words, style, fit, pixelScale);
            if (!laid.empty()) size = std::min(size, laid.size / pixelScale);
        }
    }
    // Each fits one line at that size; a label small enough to hold two lines would wrap first.
    for (engine::Text* label : {&save, &decline}) {
        label->setFontSize(size);
        label->setWrap(false);
    }
    save.setText(std::move(saveWords));
    decline.setText(std::move(declineWords));
}

void AInfoController::onClickSaveAvatar(int answer) {
    if (closing()) return;
    if (sounds()) sounds()->playClick();
    // Any answer but "Save" keeps the last saved avatar.
    const bool saves = static_cast<SaveAnswer>(answer) == SaveAnswer::Save;
    m_view.GO_ButtonDeleteAvatar->setActive(false);
    m_goOnToScene = true;
    if (saves && m_editor) {
        // "Saved" only once the file is in: until then the question stays without its answers,
        // and the window does not close, so the child is not taken on before the file is there.
        m_awaitingSave = true;
        m_editor->save();
        return;
    }
    m_view.GO_ButtonOkay->setActive(true);
    showMessage(m_declineKeepsFile ? Message::ChangesNotSaved : Message::Deleted);
}

void AInfoController::reportSaved() {
    m_awaitingSave = false;
    if (!node().activeSelf()) return;
    m_view.GO_ButtonOkay->setActive(true);
    showMessage(Message::Saved);
}

void AInfoController::reportSaveFailed() {
    // The report may already be closing; the child must still not be taken away from an avatar
    // that exists only on the screen.
    m_goOnToScene = false;
    m_awaitingSave = false;
    if (!node().activeSelf()) return;
    m_view.GO_ButtonOkay->setActive(true);
    showMessage(Message::NotSaved);
}

void AInfoController::onClickWarning() {
    if (closing() || m_awaitingSave) return;
    if (sounds()) sounds()->playClick();
    close();
}

void AInfoController::onClickClose() {
    if (closing() || m_awaitingSave) return;
    if (sounds()) sounds()->playClick();
    m_question.reset();
    close();
}

void AInfoController::runAnswer() {
    const std::optional<core::Question> question = std::exchange(m_question, std::nullopt);
    if (!m_editor) return;
    if (question == core::Question::Leave) m_editor->leaveToMenu();
    else if (question == core::Question::Reset) m_editor->reset();
    if (m_goOnToScene) m_editor->leaveToScene();
}

} // namespace bb::avatar
