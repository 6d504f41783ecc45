/*
 * Feeds the scene page table to the base window and chooses one page's second text at run time.
 */
#include "tutorial/STutorialController.h"

#include "core/Singleton.h"
#include "core/Texts.h"
#include "tutorial/SceneTutorialPages.h"

namespace bb {

std::span<const tutorial::TutorialPage> STutorialController::pages() const { return tutorial::kScenePages; }

std::string STutorialController::secondText(int page, int language) const {
    // Page 9 never reads its own text2 from the table, so editing that entry changes nothing on
    // screen.
    if (page != tutorial::kScenePageCaptures) return TutorialController::secondText(page, language);
    const Singleton& s = *Singleton::instance;
    return std::string(tr(tutorial::captureText(s.GetMarket(), s.GetAndroidSDK()), language));
}

} // namespace bb
