/*
 * Supplies the studio's fixed page table; the base class derives the page count from it.
 */
#include "tutorial/MTutorialController.h"

#include "tutorial/MTutorialPages.h"

namespace bb::tutorial {

std::span<const TutorialPage> MTutorialController::pages() const { return kStudioPages; }

} // namespace bb::tutorial
