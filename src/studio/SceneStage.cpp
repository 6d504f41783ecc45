#include "studio/SceneStage.h"

namespace bb {

namespace {
class EmptyStage : public PlaybackStage {
public:
    void Show(const FrameList::Frame&) override {}
    void Prepare(const FrameList::Frame&) override {}
    void Clear() override {}
};
} // namespace

std::unique_ptr<PlaybackStage> makeSceneStage(engine::Engine&, engine::Controller&) {
    return std::make_unique<EmptyStage>();
}

} // namespace bb
