#pragma once
// The studio's playback canvas: a scene model over the studio screen's own containers, showing
// each frame's scene document (read from its record) with touch handling off.
#include "composition/SceneModel.h"
#include "studio/PlaybackStage.h"

#include <memory>

namespace bb::engine {
class Engine;
} // namespace bb::engine

namespace bb::studio {

/// The stage over the containers of the studio's playback canvas (GO_CanvasBackground,
/// GO_Background, GO_Scene, GO_Cartoon, GO_Font, GO_Drag and the surround).
std::unique_ptr<PlaybackStage> makeSceneStage(engine::Engine& engine,
                                              const composition::SceneModel::Containers& containers);

} // namespace bb::studio
