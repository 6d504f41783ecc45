/*
 * Supplies the scene editor's page table and swaps in a device-dependent second text for page 9,
 * looked up afresh on each call.
 */
#include "tutorial/STutorialController.h"

#include "core/Singleton.h"
#include "core/Texts.h"
#include "tutorial/SceneTutorialPages.h"

namespace bb::tutorial {

std::span<const TutorialPage> STutorialController::pages() const { return kScenePages; }

std::string STutorialController::secondText(int page, int language) const {
    // Page numbers start at 1, so this is kScenePages[8]; its own text2 is bypassed here.
    if (page != kScenePageCaptures) return TutorialController::secondText(page, language);
    const core::Singleton& s = *core::Singleton::instance;
    return std::string(core::tr(captureText(s.market(), s.androidSdk()), language));
}

} // namespace bb::tutorial
