/*
 * Shows a thank-you window and opens the store page for the player's market if the review button
 * closed it. OnClickReview() sets bReview and closes; the page opens later, from onWindowHidden()
 * through Review(). The close button and the back key leave bReview false, so nothing opens after
 * them.
 */
#include "shell/ReviewController.h"

#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "windows/Links.h"

namespace bb {

void ReviewController::bind() {
    bindWindow();
    Txt_ReviewText = find("Txt_ReviewText").get<engine::Text>();
    if (!Txt_ReviewText) throw engine::BindError("review window: Txt_ReviewText has no text");
    m_links = Links::load(engine().assets());
    handle("OnClickReview", [this] { OnClickReview(); });
    handle("OnClickClose", [this] { OnClickClose(); });
}

bool ReviewController::openFlag() const { return S_Singleton && S_Singleton->GetShowReviewPopup(); }
void ReviewController::setOpenFlag(bool open) { Singleton::instance->SetShowReviewPopup(open); }

void ReviewController::onWindowShown() {
    // Written at the first showing; later showings keep that text.
    if (!m_textSet) {
        m_textSet = true;
        Txt_ReviewText->setText(std::string(tr("windows.review.text", S_Singleton->GetLanguage())));
    }
}

void ReviewController::onWindowHidden() {
    // The store opens only after the window has gone, and only when the review button closed it.
    if (bReview) {
        // Cleared first, so that the next plain close does not open the store again.
        bReview = false;
        Review();
    }
}

void ReviewController::OnClickReview() {
    if (closing()) return;
    if (SC_Sounds) SC_Sounds->PlayClick();
    // Set before CloseWindow(), because onWindowHidden() reads it.
    bReview = true;
    CloseWindow();
}

void ReviewController::OnClickClose() {
    if (closing()) return;
    if (SC_Sounds) SC_Sounds->PlayClick();
    CloseWindow();
}

void ReviewController::Review() {
    const std::string& url = Links::byMarket(m_links.reviewPage, S_Singleton->GetMarket());
    // Market 1 opens nothing, even if the links hold a page for it.
    if (S_Singleton->GetMarket() == 1 || url.empty()) return;
    engine().platform().device().openUrl(url);
}

} // namespace bb
