/*
 * Supplies the avatar pages to the base controller.
 */
#include "tutorial/ATutorialController.h"

#include "tutorial/AvatarTutorialPages.h"

namespace bb::tutorial {

// The array is static, so the span stays valid.
std::span<const TutorialPage> ATutorialController::pages() const { return kAvatarPages; }

} // namespace bb::tutorial
