#pragma once
// The studio's playback canvas: a scene model over the studio screen's own containers, showing
// each frame's scene document (read from its record) with touch handling off.
#include "studio/PlaybackStage.h"

#include <memory>

namespace bb::engine {
class Controller;
class Engine;
} // namespace bb::engine

namespace bb {

/// The stage over the nodes of `screen`'s playback canvas (GO_CanvasBackground, GO_Background,
/// GO_Scene, GO_Cartoon, GO_Font, GO_Drag).
std::unique_ptr<PlaybackStage> makeSceneStage(engine::Engine& engine, engine::Controller& screen);

} // namespace bb
