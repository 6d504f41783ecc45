/*
 * Loads the links when the window is bound and writes the captions when it is shown, so they
 * follow the language in use at that moment. A tap looks up the page by market and app number.
 */
#include "windows/MoreAppsController.h"

#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "engine/Engine.h"
#include "engine/Text.h"

#include <string>

namespace bb::windows {

void MoreAppsController::bind() {
    bindWindow();
    m_view = views::MoreAppsView::bind(*this, *this);
    m_links = Links::load(engine().assets());
}

void MoreAppsController::changeTitles() {
    const int language = global()->language();
    // Text ids count from 1 and the arrays from 0, so index 0 shows "windows.moreApps.app1".
    for (std::size_t i = 0; i < m_view.Txt_Title.size(); ++i) {
        m_view.Txt_Title[i]->setText(std::string(core::tr("windows.moreApps.app" + std::to_string(i + 1), language)));
        m_view.Txt_Button[i]->setText(std::string(core::tr("windows.moreApps.playNow", language)));
    }
}

void MoreAppsController::onClickAd(int app) {
    if (sounds()) sounds()->playClick();
    const std::string& url = m_links.appPage(global()->market(), app);
    if (!url.empty()) engine().platform().device().openUrl(url);
}

void MoreAppsController::onClickClose() {
    if (closing()) return;
    if (sounds()) sounds()->playClick();
    closeWindow();
}

} // namespace bb::windows
