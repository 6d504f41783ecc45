/*
 * Hands the studio page table to the base window, which does the paging.
 */
#include "tutorial/MTutorialController.h"

#include "tutorial/MTutorialPages.h"

namespace bb {

std::span<const tutorial::TutorialPage> MTutorialController::pages() const { return tutorial::kStudioPages; }

} // namespace bb
