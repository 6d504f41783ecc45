/*
 * Runs a paged window whose content comes from the subclass through pages(). bind() must have
 * found the widgets before a page is drawn. After that, opening, Next and Previous all end in
 * ShowPage, which stores iPage and redraws the window from one table entry. Page numbers start at
 * 1, table indexes at 0.
 */
#include "tutorial/TutorialController.h"

#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "engine/Image.h"
#include "engine/Text.h"

namespace bb {

void TutorialController::bind() {
    bindWindow();
    auto text = [this](const char* name) {
        auto* t = find(name).get<engine::Text>();
        if (!t) throw engine::BindError(std::string("tutorial window: ") + name + " has no text");
        return t;
    };
    Img_Capture = find("Img_Capture").get<engine::Image>();
    if (!Img_Capture) throw engine::BindError("tutorial window: Img_Capture has no picture");
    GO_2 = &find("GO_2");
    Txt_Title = text("Txt_Title");
    Txt_Page = text("Txt_Page");
    Txt_Tutorial1 = text("Txt_Tutorial1");
    Txt_Tutorial2 = text("Txt_Tutorial2");
    // These two may be missing from a window, so ShowPage tests them for null.
    Btn_Prev = findOptional("Btn_Prev");
    Btn_Next = findOptional("Btn_Next");
    handle("OnClickNext", [this] { OnClickNext(); });
    handle("OnClickPrev", [this] { OnClickPrev(); });
    handle("OnClickClose", [this] { OnClickClose(); });
}

bool TutorialController::openFlag() const { return S_Singleton && S_Singleton->GetShowTutorialPopup(); }
void TutorialController::setOpenFlag(bool open) { Singleton::instance->SetShowTutorialPopup(open); }

void TutorialController::onWindowShown() {
    if (bFirst) {
        bFirst = false;
        iPage = 1;
    }
    ShowPage(iPage);
}

// The index is unchecked here, so page must lie in 1 … count; ShowPage makes sure of that. An
// empty identifier gives an empty string, which clears the previous page's text.
std::string TutorialController::secondText(int page, int language) const {
    std::string_view id = pages()[page - 1].text2;
    return id.empty() ? std::string() : std::string(tr(id, language));
}

void TutorialController::ShowPage(int page) {
    // Rejected before iPage changes, so the current page stays.
    if (page < 1 || page > pageCount()) return;
    iPage = page;
    const auto& p = pages()[page - 1];
    const int language = Singleton::instance->GetLanguage();
    Img_Capture->setPicture(std::string(p.picture));
    Txt_Page->setText(std::to_string(page) + " / " + std::to_string(pageCount()));
    // Unchanged matches neither branch and leaves GO_2 as the last page set it: going back from
    // avatar page 2 to page 1 keeps it hidden.
    if (p.extra == tutorial::Extra::Shown) GO_2->setActive(true);
    else if (p.extra == tutorial::Extra::Hidden) GO_2->setActive(false);
    Txt_Title->setText(std::string(tr(p.title, language)));
    Txt_Tutorial1->setText(std::string(tr(p.text1, language)));
    Txt_Tutorial2->setText(secondText(page, language));
    // At either end the button that leads nowhere fades: it still answers with its click, but it
    // no longer looks like a way on.
    if (Btn_Prev) Btn_Prev->setOpacity(page > 1 ? 1.0f : kSpentButtonOpacity);
    if (Btn_Next) Btn_Next->setOpacity(page < pageCount() ? 1.0f : kSpentButtonOpacity);
}

void TutorialController::OnClickNext() {
    if (SC_Sounds) SC_Sounds->PlayClick();
    if (iPage >= pageCount()) return;
    ShowPage(iPage + 1);
}

void TutorialController::OnClickPrev() {
    if (SC_Sounds) SC_Sounds->PlayClick();
    if (iPage <= 1) return;
    ShowPage(iPage - 1);
}

void TutorialController::OnClickClose() {
    // A second tap or back key during closing neither clicks nor closes again.
    if (closing()) return;
    if (SC_Sounds) SC_Sounds->PlayClick();
    CloseWindow();
}

} // namespace bb
