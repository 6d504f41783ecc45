#pragma once
// The studio's tutorial: seven pages.
#include "tutorial/TutorialController.h"

namespace bb::tutorial {

class MTutorialController : public TutorialController {
protected:
    std::span<const TutorialPage> pages() const override;
};

} // namespace bb::tutorial
