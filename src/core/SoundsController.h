#pragma once
// The screen's player of the five interface sounds. The effects follow the master volume that
// the global object sets from the sound-effect setting.
#include "engine/Controller.h"

#include <memory>
#include <string>

namespace bb::platform {
class Sound;
}

namespace bb::core {

class SoundsController : public engine::Controller {
public:
    void playClick();
    void playGame();
    void playDelete();
    void playWarning();
    void playCamera();

    void bind() override;

private:
    std::shared_ptr<platform::Sound> load(const std::string& path);
    void play(const std::shared_ptr<platform::Sound>& sound, const char* name);

    std::shared_ptr<platform::Sound> m_click, m_play, m_delete, m_warning, m_camera;
};

} // namespace bb::core
