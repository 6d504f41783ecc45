#include "avatar/AInfoController.h"

#include "avatar/AvatarController.h"
#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace bb {

void AInfoController::bind() {
    bindWindow();
    GO_ButtonOkay = &find("GO_ButtonOkay");
    GO_ButtonAccept = &find("GO_ButtonAccept");
    GO_ButtonCancel = &find("GO_ButtonCancel");
    GO_ButtonDeleteAvatar = &find("GO_ButtonDeleteAvatar");
    Txt_Info = find("Txt_Info").get<engine::Text>();
    if (!Txt_Info) throw engine::BindError("avatar message window: Txt_Info has no text");
    handle("OnClickWarning", [this] { OnClickWarning(); });
    handle("OnClickClose", [this] { OnClickClose(); });
    handleInt("OnClickSaveAvatar", [this](int f) { OnClickSaveAvatar(f); });
    hideButtons();
}

bool AInfoController::openFlag() const { return S_Singleton && S_Singleton->GetShowInfoPopup(); }
void AInfoController::setOpenFlag(bool open) { Singleton::instance->SetShowInfoPopup(open); }

void AInfoController::hideButtons() {
    for (engine::Node* n : {GO_ButtonOkay, GO_ButtonAccept, GO_ButtonCancel, GO_ButtonDeleteAvatar}) n->setActive(false);
}

void AInfoController::setText(std::string_view id) {
    Txt_Info->setText(std::string(tr(id)));
}

void AInfoController::Warning(int iParam) {
    if (closing()) return;
    if (SC_Sounds) SC_Sounds->PlayClick();
    Open();
    GO_ButtonAccept->setActive(true);
    GO_ButtonCancel->setActive(true);
    iWarning = iParam;
    setText(iParam == 0 ? "avatar.info.resetQuestion" : "avatar.info.exitQuestion");
}

void AInfoController::GoScene() {
    if (closing()) return;
    Open();
    GO_ButtonDeleteAvatar->setActive(true);
    setText("avatar.info.saveQuestion");
    // The two answers carry words as well as icons: which one keeps the avatar must be plain.
    // Declining deletes no file, so for an avatar that is already on the shelf the choice says
    // what it does ("Don't save") instead of promising a deletion.
    m_declineKeepsFile = AC_Controller && AC_Controller->editsSavedAvatar();
    engine::Node* saveNode = findOptional("Txt_SaveAvatar");
    engine::Node* declineNode = findOptional("Txt_DeleteAvatar");
    engine::Text* save = saveNode ? saveNode->get<engine::Text>() : nullptr;
    engine::Text* decline = declineNode ? declineNode->get<engine::Text>() : nullptr;
    if (save && decline)
        setAnswerWords(*save, *decline, std::string(tr("avatar.info.save")),
                       std::string(tr(m_declineKeepsFile ? "avatar.info.dontSave" : "avatar.info.delete")));
    if (auto* n = findOptional("Btn_DeleteAvatar_Icon"))
        if (auto* i = n->get<engine::Image>()) i->setPicture(m_declineKeepsFile ? "UI/Icon_Close" : "UI/Icon_Trash");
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

void AInfoController::OnClickSaveAvatar(int iFlag) {
    if (closing()) return;
    if (SC_Sounds) SC_Sounds->PlayClick();
    if (iFlag == 1 && AC_Controller) AC_Controller->SaveData();
    GO_ButtonOkay->setActive(true);
    GO_ButtonDeleteAvatar->setActive(false);
    bGoScene = true;
    setText(iFlag == 1 ? "avatar.info.saved"
            : m_declineKeepsFile ? "avatar.info.changesNotSaved"
                                 : "avatar.info.deleted");
}

void AInfoController::ReportSaveFailed() {
    // The report may already be closing; the child must still not be taken away from an avatar
    // that exists only on the screen.
    bGoScene = false;
    if (node().activeSelf()) setText("avatar.info.notSaved");
}

void AInfoController::OnClickWarning() {
    if (closing()) return;
    if (SC_Sounds) SC_Sounds->PlayClick();
    m_closedByMe = true;
    CloseWindow();
}

void AInfoController::OnClickClose() {
    if (closing()) return;
    if (SC_Sounds) SC_Sounds->PlayClick();
    iWarning = -1;
    m_closedByMe = true;
    CloseWindow();
}

void AInfoController::onWindowHidden() {
    hideButtons();
    if (!m_closedByMe) return; // hidden by the screen itself, not by an answer
    m_closedByMe = false;
    const int warning = iWarning;
    iWarning = -1;
    if (!AC_Controller) return;
    if (warning == 1) AC_Controller->Exit();
    else if (warning == 0) AC_Controller->Init();
    if (bGoScene) AC_Controller->GoScene();
}

} // namespace bb
