#pragma once
// The avatar editor's undo history: whole looks of the figure (History.h), each as the record
// keeps it without its picture: parts, colours, depths and mirror. A look is a few dozen short
// strings and numbers, so a hundred steps cost nothing worth counting, and showing one is the
// same path as opening a saved avatar (`AvatarAssembly::loadFrom`).
#include "avatar/AvatarAssembly.h"
#include "composition/History.h"
#include "core/records/Records.h"

namespace bb::avatar {

using AvatarHistory = composition::History<ASaveData>;

/// The figure's look as one step of the history.
inline ASaveData lookOf(const AvatarAssembly& figure) {
    ASaveData look;
    figure.writeTo(look);
    return look;
}

} // namespace bb::avatar
