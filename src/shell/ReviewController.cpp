/*
 * Sets the review window's text the first time it is shown and turns a press of the review button
 * into a store visit. The click handlers only close the window; the hidden hook then acts on the
 * flag the review click left.
 */
#include "shell/ReviewController.h"

#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "engine/Engine.h"
#include "engine/Text.h"

namespace bb::shell {

void ReviewController::bind() {
    bindWindow();
    m_view = views::ReviewView::bind(*this, *this);
    m_links = windows::Links::load(engine().assets());
}

void ReviewController::onWindowShown() {
    if (!m_textSet) {
        m_textSet = true;
        m_view.Txt_ReviewText->setText(std::string(core::tr("windows.review.text", global()->language())));
    }
}

void ReviewController::onWindowHidden() {
    // The store opens only after the window has gone, and only when the review button closed it.
    if (m_review) {
        // Cleared before the store opens, so a later plain close does not open it again.
        m_review = false;
        review();
    }
}

void ReviewController::onClickReview() {
    if (closing()) return;
    if (sounds()) sounds()->playClick();
    m_review = true;
    closeWindow();
}

void ReviewController::onClickClose() {
    if (closing()) return;
    if (sounds()) sounds()->playClick();
    closeWindow();
}

void ReviewController::review() {
    const std::string& url = windows::Links::byMarket(m_links.reviewPage, global()->market());
    // Market 1 opens nothing even when it has a link.
    if (global()->market() == 1 || url.empty()) return;
    engine().platform().device().openUrl(url);
}

} // namespace bb::shell
