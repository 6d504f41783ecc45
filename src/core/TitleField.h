#pragma once
// What every title field of a saved scene or movie does the same way: an untitled one shows a
// hint in the current language (drawn only, never its text, so it is never saved as a title), and
// a full one answers more typing with the warning sound while it shakes.
#include <string_view>

namespace bb::engine {
class TextInput;
}

namespace bb::core {

class SoundsController;

/// Gives the field the hint `hintId` and, when `sounds` is given, the warning at its length limit.
void dressTitleField(engine::TextInput& field, std::string_view hintId, SoundsController* sounds);

} // namespace bb::core
