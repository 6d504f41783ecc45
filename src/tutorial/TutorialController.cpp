#include "tutorial/TutorialController.h"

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
    RT_Text = &find("RT_Text");
    Img_Bullet1 = &find("Img_Bullet1");
    Img_Bullet2 = &find("Img_Bullet2");
    for (engine::Text* t : {Txt_Tutorial1, Txt_Tutorial2}) {
        // One size on every page, and both texts read from their bullets.
        t->setFontSize(tutorial::kTextSize);
        t->setAlignment(platform::TextAlign::Left);
    }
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

std::string TutorialController::secondText(int page, int language) const {
    std::string_view id = pages()[page - 1].text2;
    return id.empty() ? std::string() : std::string(tr(id, language));
}

void TutorialController::ShowPage(int page) {
    if (page < 1 || page > pageCount()) return;
    iPage = page;
    const auto& p = pages()[page - 1];
    const int language = Singleton::instance->GetLanguage();
    Img_Capture->setPicture(std::string(p.picture));
    Txt_Page->setText(std::to_string(page) + " / " + std::to_string(pageCount()));
    if (p.extra == tutorial::Extra::Shown) GO_2->setActive(true);
    else if (p.extra == tutorial::Extra::Hidden) GO_2->setActive(false);
    Txt_Title->setText(std::string(tr(p.title, language)));
    Txt_Tutorial1->setText(std::string(tr(p.text1, language)));
    Txt_Tutorial2->setText(secondText(page, language));
    arrangeTexts();
    // At either end the button that leads nowhere fades: it still answers with its click, but it
    // no longer looks like a way on.
    if (Btn_Prev) Btn_Prev->setOpacity(page > 1 ? 1.0f : kSpentButtonOpacity);
    if (Btn_Next) Btn_Next->setOpacity(page < pageCount() ? 1.0f : kSpentButtonOpacity);
}

bool TutorialController::arrangeTexts() {
    engine::Engine* e = engineOrNull();
    const float areaHeight = RT_Text->size().y;
    float top = areaHeight / 2;
    bool fits = true;
    for (auto [label, bullet] : {std::pair{Txt_Tutorial1, Img_Bullet1}, std::pair{Txt_Tutorial2, Img_Bullet2}}) {
        engine::Node& node = label->node();
        const float width = node.size().x;
        if (label->text().empty() || !e) {
            bullet->setActive(false);
            node.setSize({width, 1});
            node.setPosition(Vec2{node.position().x, top});
            continue;
        }
        // The lines as the label will lay them out, in a box as tall as the whole area.
        const float pixelScale = std::max(1e-3f, e->mapping().scale() * std::abs(node.restingWorldScale().y));
        engine::TextFit fit = label->fit();
        fit.box = {width, std::max(0.0f, top + areaHeight / 2)};
        const platform::TextLayout laid = engine::TextCache::layout(e->platform().text(), label->text(), label->style(), fit, pixelScale);
        fits = fits && laid.fits && laid.size >= std::floor(tutorial::kTextSize * pixelScale);
        // A few units more than the lines: the box is cut to whole pixels, and the text must not
        // find itself a pixel short and shrink.
        const float height = static_cast<float>(laid.height) / pixelScale + 4;
        node.setSize({width, height});
        node.setPosition(Vec2{node.position().x, top - height / 2});
        // The bullet stands at the middle of the first line's small letters.
        const float firstLine = (2 + (static_cast<float>(laid.ascent) - 0.33f * laid.size) / pixelScale);
        bullet->setPosition(Vec2{bullet->position().x, top - firstLine});
        bullet->setActive(true);
        top -= height + kParagraphGap;
    }
    return fits && top + kParagraphGap >= -areaHeight / 2;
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
    if (closing()) return;
    if (SC_Sounds) SC_Sounds->PlayClick();
    CloseWindow();
}

} // namespace bb
