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
    int iPage = 1;
    bool bFirst = true;

    void OnClickNext();
    void OnClickPrev();
    void OnClickClose();
    /// Shows page `page` (1 … count).
    void ShowPage(int page);
    int pageCount() const { return static_cast<int>(pages().size()); }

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
