#pragma once
// The avatar editor's tutorial: seven pages.
#include "tutorial/TutorialController.h"

namespace bb::tutorial {

class ATutorialController : public TutorialController {
protected:
    std::span<const TutorialPage> pages() const override;
};

} // namespace bb::tutorial
