/*
 * Supplies the avatar page table that the base tutorial window pages through.
 */
#include "tutorial/ATutorialController.h"

#include "tutorial/AvatarTutorialPages.h"

namespace bb {

std::span<const tutorial::TutorialPage> ATutorialController::pages() const { return tutorial::kAvatarPages; }

} // namespace bb
