#pragma once
// The studio's tutorial: seven pages.
#include "tutorial/TutorialController.h"

namespace bb {

class MTutorialController : public TutorialController {
protected:
    std::span<const tutorial::TutorialPage> pages() const override;
};

} // namespace bb
