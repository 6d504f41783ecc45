#pragma once
// The menu's review window: thanks the player and offers this app's store page.
#include "core/WindowController.h"
#include "windows/Links.h"

namespace bb {

namespace engine {
class Text;
}

class ReviewController : public WindowController {
public:
    engine::Text* Txt_ReviewText = nullptr;
    bool bReview = false;

    void OnClickReview();
    void OnClickClose();
    void Review();

    void bind() override;

protected:
    bool openFlag() const override;
    void setOpenFlag(bool open) override;
    void OnBackKey() override { OnClickClose(); }
    void onWindowShown() override;
    void onWindowHidden() override;

private:
    bool m_textSet = false;
    Links m_links;
};

} // namespace bb
