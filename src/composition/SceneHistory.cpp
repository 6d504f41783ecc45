/*
 * Walks the kinds in enum order, avatars against their own limit and the others against the shared
 * item limit; a count equal to its limit passes.
 */
#include "composition/SceneHistory.h"

namespace bb::composition {

std::optional<ObjectKind> kindOverLimit(const SceneDocument& document, const Limits& limits) {
    for (std::size_t k = 0; k < kKindCount; ++k) {
        const auto kind = static_cast<ObjectKind>(k);
        const int limit = kind == ObjectKind::Avatar ? limits.avatars : limits.items;
        if (document.count(kind) > static_cast<std::size_t>(limit)) return kind;
    }
    return std::nullopt;
}

} // namespace bb::composition
