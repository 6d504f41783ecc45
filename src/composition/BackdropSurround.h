#pragma once
// The room around the scene. The scene a child composes keeps the reference shape on every
// screen and is shown whole; where the screen is taller or wider, a second node behind the scene
// (`GO_CanvasSurround`, covering the whole screen) shows the same backdrop made small, blurred and
// dimmed, so the picture's colours run on to the edges of the screen without any of its shapes
// looking cut, and the scene itself stands out as the picture.
#include "base/Geometry.h"
#include "base/Picture.h"

#include <filesystem>
#include <optional>

namespace bb::engine {
class Engine;
class Node;
} // namespace bb::engine

namespace bb::composition::surround {

/// The surround's picture made from a backdrop: shrunk to a twelfth (averaging every pixel),
/// blurred over a few of those pixels and dimmed, opaque. An empty backdrop gives an empty picture.
Picture soften(const Picture& backdrop);

/// The colour the surround shows for a backdrop of one plain colour: the same colour, dimmed as
/// the pictures are.
Color dimmed(Color colour);

/// Shows the softened picture of the PNG file `file` (a backdrop of the asset tree) on
/// `surround`, covering it; made on the job workers. Without a file the surround shows its
/// own colour only.
void showFile(engine::Engine& engine, engine::Node& surround, const std::optional<std::filesystem::path>& file);
/// Shows a plain colour on `surround`.
void showColour(engine::Node& surround, Color colour);

} // namespace bb::composition::surround
