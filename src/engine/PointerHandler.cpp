#include "engine/PointerHandler.h"

namespace bb::engine {

PointerKind PointerHandler::pointerKinds() const {
    PointerKind k = PointerKind::None;
    if (down) k = k | PointerKind::Down;
    if (up) k = k | PointerKind::Up;
    if (click) k = k | PointerKind::Click;
    if (enter) k = k | PointerKind::Enter;
    if (exit) k = k | PointerKind::Exit;
    // Taking any drag event means taking the drag as a whole.
    if (beginDrag || drag || endDrag) k = k | PointerKind::AllDrag;
    if (scroll) k = k | PointerKind::Scroll;
    return k;
}

} // namespace bb::engine
