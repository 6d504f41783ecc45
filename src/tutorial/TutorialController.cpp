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

namespace bb::tutorial {

void TutorialController::bind() {
    bindWindow();
    m_view = views::TutorialView::bind(*this, *this);
    for (engine::Text* t : m_view.Txt_Tutorial) {
        // One size on every page, and both texts read from their bullets.
        t->setFontSize(kTextSize);
        t->setAlignment(platform::TextAlign::Left);
    }
}

void TutorialController::onWindowShown() {
    if (m_first) {
        m_first = false;
        m_page = 1;
    }
    showPage(m_page);
}

std::string TutorialController::secondText(int page, int language) const {
    std::string_view id = pages()[page - 1].text2;
    return id.empty() ? std::string() : std::string(core::tr(id, language));
}

void TutorialController::showPage(int page) {
    if (page < 1 || page > pageCount()) return;
    m_page = page;
    const auto& p = pages()[page - 1];
    const int language = core::Singleton::instance->language();
    m_view.Img_Capture->setPicture(std::string(p.picture));
    m_view.Txt_Page->setText(std::to_string(page) + " / " + std::to_string(pageCount()));
    if (p.extra == Extra::Shown) m_view.GO_2->setActive(true);
    else if (p.extra == Extra::Hidden) m_view.GO_2->setActive(false);
    m_view.Txt_Title->setText(std::string(core::tr(p.title, language)));
    m_view.Txt_Tutorial1->setText(std::string(core::tr(p.text1, language)));
    m_view.Txt_Tutorial2->setText(secondText(page, language));
    arrangeTexts();
    // At either end the button that leads nowhere fades: it still answers with its click, but it
    // no longer looks like a way on.
    m_view.Btn_Prev->setOpacity(page > 1 ? 1.0f : kSpentButtonOpacity);
    m_view.Btn_Next->setOpacity(page < pageCount() ? 1.0f : kSpentButtonOpacity);
}

bool TutorialController::arrangeTexts() {
    engine::Engine* e = engineOrNull();
    const float areaHeight = m_view.RT_Text->size().y;
    float top = areaHeight / 2;
    bool fits = true;
    for (std::size_t i = 0; i < m_view.Txt_Tutorial.size(); ++i) {
        engine::Text* label = m_view.Txt_Tutorial[i];
        engine::Node& bullet = m_view.Img_Bullet[i]->node();
        engine::Node& node = label->node();
        const float width = node.size().x;
        if (label->text().empty() || !e) {
            bullet.setActive(false);
            node.setSize({width, 1});
            node.setPosition(Vec2{node.position().x, top});
            continue;
        }
        // The lines as the label will lay them out, in a box as tall as the whole area.
        const float pixelScale = std::max(1e-3f, e->mapping().scale() * std::abs(node.restingWorldScale().y));
        engine::TextFit fit = label->fit();
        fit.box = {width, std::max(0.0f, top + areaHeight / 2)};
        const platform::TextLayout laid = engine::TextCache::layout(e->platform().text(), label->text(), label->style(), fit, pixelScale);
        fits = fits && laid.fits && laid.size >= std::floor(kTextSize * pixelScale);
        // A few units more than the lines: the box is cut to whole pixels, and the text must not
        // find itself a pixel short and shrink.
        const float height = static_cast<float>(laid.height) / pixelScale + 4;
        node.setSize({width, height});
        node.setPosition(Vec2{node.position().x, top - height / 2});
        // The bullet stands at the middle of the first line's small letters.
        const float firstLine = (2 + (static_cast<float>(laid.ascent) - 0.33f * laid.size) / pixelScale);
        bullet.setPosition(Vec2{bullet.position().x, top - firstLine});
        bullet.setActive(true);
        top -= height + kParagraphGap;
    }
    return fits && top + kParagraphGap >= -areaHeight / 2;
}

void TutorialController::onClickNext() {
    if (sounds()) sounds()->playClick();
    if (m_page >= pageCount()) return;
    showPage(m_page + 1);
}

void TutorialController::onClickPrev() {
    if (sounds()) sounds()->playClick();
    if (m_page <= 1) return;
    showPage(m_page - 1);
}

void TutorialController::onClickClose() {
    if (closing()) return;
    if (sounds()) sounds()->playClick();
    closeWindow();
}

} // namespace bb::tutorial
