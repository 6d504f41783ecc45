#pragma once
// Shapes cut into pictures once, when they are made, so drawing them costs nothing more.
#include "base/Picture.h"

namespace bb::engine {

/// Makes the picture's corners transparent outside quarter circles of `radius` pixels (at most
/// half the shorter side), with a soft one-pixel edge; the rest of the picture is unchanged.
void roundCorners(Picture& picture, float radius);

} // namespace bb::engine
