/*
 * Sets the hint and the limit handler; the hint stays in the language of this call, and `sounds`
 * must outlive the handler.
 */
#include "core/TitleField.h"

#include "core/SoundsController.h"
#include "core/Texts.h"
#include "engine/TextInput.h"

#include <string>

namespace bb::core {

void dressTitleField(engine::TextInput& field, std::string_view hintId, SoundsController* sounds) {
    field.setPlaceholder(std::string(tr(hintId)));
    if (sounds) field.onLimitReached = [sounds] { sounds->playWarning(); };
}

} // namespace bb::core
