#pragma once
// A creative screen's tutorial: a short picture book, one page at a time, with a picture, a
// title, one or two texts and "page / count". The window keeps the page it was left on while the
// screen lives; each opening redraws that page in the language now set.
#include "core/WindowController.h"
#include "tutorial/TutorialPage.h"
#include "views/tutorial/TutorialView.h"

#include <span>
#include <string>

namespace bb::tutorial {

class TutorialController : public core::WindowController, private views::TutorialView::Handlers {
public:
    /// The opacity of the page button that leads nowhere (previous on the first page, next on
    /// the last).
    static constexpr float kSpentButtonOpacity = 0.4f;
    /// The space between the two texts, in canvas units.
    static constexpr float kParagraphGap = 34;

    /// Shows page `page` (1 … count).
    void showPage(int page);
    int page() const { return m_page; }
    int pageCount() const { return static_cast<int>(pages().size()); }
    /// Lays the page's texts out from the top of RT_Text down, each as tall as its lines, with
    /// its bullet at its first line. False when they do not fit RT_Text at the book's size.
    bool arrangeTexts();

    // The book's buttons.
    void onClickNext() override;
    void onClickPrev() override;
    void onClickClose() override;

    void bind() override;

protected:
    virtual std::span<const TutorialPage> pages() const = 0;
    /// A page's second text; screens whose second text depends on the device override this.
    virtual std::string secondText(int page, int language) const;

    core::Window flag() const override { return core::Window::Tutorial; }
    void onBackKey() override { onClickClose(); }
    void onWindowShown() override;

private:
    views::TutorialView m_view;
    int m_page = 1;
    bool m_first = true;
};

} // namespace bb::tutorial
