#pragma once
// A creative screen's tutorial: a short picture book, one page at a time, with a picture, a
// title, one or two texts and "page / count". The window keeps the page it was left on while the
// screen lives; each opening redraws that page in the language now set.
#include "core/WindowController.h"
#include "tutorial/TutorialPage.h"

#include <span>

namespace bb {

namespace engine {
class Image;
class Text;
} // namespace engine

class TutorialController : public WindowController {
public:
    engine::Image* Img_Capture = nullptr;
    /// An extra element of the window that some pages show and others hide.
    engine::Node* GO_2 = nullptr;
    engine::Node* Btn_Prev = nullptr;  // faded on the first page
    engine::Node* Btn_Next = nullptr;  // faded on the last page
    static constexpr float kSpentButtonOpacity = 0.4f;
    engine::Text* Txt_Title = nullptr;
    engine::Text* Txt_Page = nullptr;
    engine::Text* Txt_Tutorial1 = nullptr;
    engine::Text* Txt_Tutorial2 = nullptr;
    /// The part of the page the two texts share, top to bottom, each with its bullet beside its
    /// first line.
    engine::Node* RT_Text = nullptr;
    engine::Node* Img_Bullet1 = nullptr;
    engine::Node* Img_Bullet2 = nullptr;
    /// The space between the two texts, in canvas units.
    static constexpr float kParagraphGap = 34;
    int iPage = 1;
    bool bFirst = true;

    void OnClickNext();
    void OnClickPrev();
    void OnClickClose();
    /// Shows page `page` (1 … count).
    void ShowPage(int page);
    int pageCount() const { return static_cast<int>(pages().size()); }
    /// Lays the page's texts out from the top of RT_Text down, each as tall as its lines, with
    /// its bullet at its first line. False when they do not fit RT_Text at the book's size.
    bool arrangeTexts();

    void bind() override;

protected:
    virtual std::span<const tutorial::TutorialPage> pages() const = 0;
    /// A page's second text; screens whose second text depends on the device override this.
    virtual std::string secondText(int page, int language) const;

    bool openFlag() const override;
    void setOpenFlag(bool open) override;
    void OnBackKey() override { OnClickClose(); }
    void onWindowShown() override;
    void onWindowHidden() override {}
};

} // namespace bb
