/*
 * Loads five interface clips when the controller is bound and plays them on request through the
 * engine's audio. A clip that could not be loaded stays null, and so does every clip until bind
 * has run; playing a null clip writes a log entry instead of a sound.
 */
#include "core/SoundsController.h"

#include "base/Log.h"
#include "engine/Engine.h"

namespace bb {

void SoundsController::bind() {
    AS_Click = load("Sounds/Click");
    AS_Play = load("Sounds/Play");
    AS_Delete = load("Sounds/Delete");
    AS_Warning = load("Sounds/Warning");
    AS_Camera = load("Sounds/Camera");
}

std::shared_ptr<platform::Sound> SoundsController::load(const std::string& path) {
    auto file = engine().assets().soundPath(path);
    if (!file) {
        log::warn("sound " + path + " is missing");
        return nullptr;
    }
    // Two failures end in null with a warning each: no path for the asset above, or a file the
    // audio platform cannot load here.
    auto sound = engine().platform().audio().loadSound(*file);
    if (!sound) {
        log::warn(sound.error().message);
        return nullptr;
    }
    return *sound;
}

void SoundsController::play(const std::shared_ptr<platform::Sound>& sound, const char* name) {
    // A missing clip still counts as played in the event log, so the app's behaviour stays visible.
    if (sound) engine().platform().audio().playSound(*sound, name);
    else engine().platform().log().add(std::string("sound ") + name);
}

void SoundsController::PlayClick() { play(AS_Click, "click"); }
void SoundsController::PlayGame() { play(AS_Play, "play"); }
void SoundsController::PlayDelete() { play(AS_Delete, "delete"); }
void SoundsController::PlayWarning() { play(AS_Warning, "warning"); }
void SoundsController::PlayCamera() { play(AS_Camera, "camera"); }

} // namespace bb
