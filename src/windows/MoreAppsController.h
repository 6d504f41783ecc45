#pragma once
// The window that lists five of the maker's other apps, each with a button to its store page.
#include "core/WindowController.h"
#include "windows/Links.h"

namespace bb {

namespace engine {
class Text;
}

class MoreAppsController : public WindowController {
public:
    engine::Text* Txt_Title[5] = {};
    engine::Text* Txt_Button[5] = {};

    void OnClickAd(int iFlag);
    void OnClickClose();
    void ChangeTitle();

    void bind() override;

protected:
    bool openFlag() const override;
    void setOpenFlag(bool open) override;
    void OnBackKey() override { OnClickClose(); }
    void onWindowShown() override { ChangeTitle(); }

private:
    Links m_links;
};

} // namespace bb
