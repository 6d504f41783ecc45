#pragma once
// The screen's player of the five interface sounds. The effects follow the master volume that
// the global object sets from the sound-effect setting.
#include "engine/Controller.h"

#include <memory>
#include <string>

namespace bb {

namespace platform {
class Sound;
}

class SoundsController : public engine::Controller {
public:
    void PlayClick();
    void PlayGame();
    void PlayDelete();
    void PlayWarning();
    void PlayCamera();

    void bind() override;

    std::shared_ptr<platform::Sound> AS_Click, AS_Play, AS_Delete, AS_Warning, AS_Camera;

private:
    std::shared_ptr<platform::Sound> load(const std::string& path);
    void play(const std::shared_ptr<platform::Sound>& sound, const char* name);
};

} // namespace bb
