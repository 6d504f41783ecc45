#pragma once
// The scene editor's undo history: whole scene documents (History.h), and the rule that keeps
// the scene's limits under redo.
#include "composition/History.h"
#include "composition/SceneDocument.h"

#include <optional>

namespace bb::composition {

using SceneHistory = History<SceneDocument>;

/// The first kind of which `document` holds more than `limits` allow (avatars first, then the
/// item kinds in their order), or none. A redo that would show such a scene is refused with
/// that limit's message: the limits may have changed since the step was made, or the step may
/// come from elsewhere (a kept history), and no scene the editor shows is ever over them.
std::optional<ObjectKind> kindOverLimit(const SceneDocument& document, const Limits& limits);

} // namespace bb::composition
