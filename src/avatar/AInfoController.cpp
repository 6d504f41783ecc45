#include "avatar/AInfoController.h"

#include "assets/Pictures.h"
#include "avatar/AvatarController.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bb {

using core::tr;

void AInfoController::setTextOf(std::string_view id) { setText(std::string(tr(id))); }

void AInfoController::Warning(core::Question question) {
    if (closing()) return;
    if (sounds()) sounds()->playClick();
    open();
    m_view.GO_ButtonAccept->setActive(true);
    m_view.GO_ButtonCancel->setActive(true);
    iWarning = question;
    setTextOf(question == core::Question::Reset ? "avatar.info.resetQuestion" : "avatar.info.exitQuestion");
}

void AInfoController::GoScene() {
    if (closing()) return;
    open();
    m_view.GO_ButtonDeleteAvatar->setActive(true);
    setTextOf("avatar.info.saveQuestion");
    // The two answers carry words as well as icons: which one keeps the avatar must be plain.
    // Declining deletes no file, so for an avatar that is already on the shelf the choice says
    // what it does ("Don't save") instead of promising a deletion.
    m_declineKeepsFile = AC_Controller && AC_Controller->editsSavedAvatar();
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

void AInfoController::onClickSaveAvatar(int iFlag) {
    if (closing()) return;
    if (sounds()) sounds()->playClick();
    if (iFlag == 1 && AC_Controller) AC_Controller->SaveData();
    m_view.GO_ButtonOkay->setActive(true);
    m_view.GO_ButtonDeleteAvatar->setActive(false);
    bGoScene = true;
    setTextOf(iFlag == 1 ? "avatar.info.saved"
              : m_declineKeepsFile ? "avatar.info.changesNotSaved"
                                   : "avatar.info.deleted");
}

void AInfoController::ReportSaveFailed() {
    // The report may already be closing; the child must still not be taken away from an avatar
    // that exists only on the screen.
    bGoScene = false;
    if (node().activeSelf()) setTextOf("avatar.info.notSaved");
}

void AInfoController::onClickWarning() {
    if (closing()) return;
    if (sounds()) sounds()->playClick();
    close();
}

void AInfoController::onClickClose() {
    if (closing()) return;
    if (sounds()) sounds()->playClick();
    iWarning.reset();
    close();
}

void AInfoController::runAnswer() {
    const std::optional<core::Question> question = std::exchange(iWarning, std::nullopt);
    if (!AC_Controller) return;
    if (question == core::Question::Leave) AC_Controller->Exit();
    else if (question == core::Question::Reset) AC_Controller->Init();
    if (bGoScene) AC_Controller->GoScene();
}

} // namespace bb
