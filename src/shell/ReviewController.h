#pragma once
// The menu's review window: thanks the player and offers this app's store page.
#include "core/WindowController.h"
#include "views/shell/ReviewView.h"
#include "windows/Links.h"

namespace bb::shell {

class ReviewController : public core::WindowController, private views::ReviewView::Handlers {
public:
    void bind() override;

protected:
    core::Window flag() const override { return core::Window::Review; }
    void onBackKey() override { onClickClose(); }
    void onWindowShown() override;
    void onWindowHidden() override;

private:
    void onClickReview() override;
    void onClickClose() override;
    /// Opens this app's store page (none on ONE store builds).
    void review();

    views::ReviewView m_view;
    windows::Links m_links;
    /// The review button closed the window: the store opens once it has gone.
    bool m_review = false;
    bool m_textSet = false;
};

} // namespace bb::shell
