#pragma once
// The avatar editor's tutorial: seven pages.
#include "tutorial/TutorialController.h"

namespace bb {

class AvatarController;

class ATutorialController : public TutorialController {
public:
    AvatarController* AC_Controller = nullptr;

protected:
    std::span<const tutorial::TutorialPage> pages() const override;
};

} // namespace bb
