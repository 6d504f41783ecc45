#pragma once
// The scene editor's tutorial: ten pages. Page 9 names where pictures and videos are saved,
// which depends on the store of the build and on the Android version, so its second text is
// chosen each time the page is shown.
#include "tutorial/TutorialController.h"

namespace bb::tutorial {

class STutorialController : public TutorialController {
protected:
    std::span<const TutorialPage> pages() const override;
    std::string secondText(int page, int language) const override;
};

} // namespace bb::tutorial
