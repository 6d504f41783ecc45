/*
 * Loads the interface sounds once, at bind, and plays them later through the shared pointers it
 * keeps. A clip that cannot be found or loaded stays null, which costs a warning at load time and
 * no more: play() then writes the log entry itself instead of calling the audio player.
 */
#include "core/SoundsController.h"

#include "base/Log.h"
#include "engine/Engine.h"

namespace bb::core {

void SoundsController::bind() {
    m_click = load("Sounds/Click");
    m_play = load("Sounds/Play");
    m_delete = load("Sounds/Delete");
    m_warning = load("Sounds/Warning");
    m_camera = load("Sounds/Camera");
}

// The lookup of the file and its loading can fail separately; both give null, so bind() goes on
// with the next clip.
std::shared_ptr<platform::Sound> SoundsController::load(const std::string& path) {
    auto file = engine().assets().soundPath(path);
    if (!file) {
        log::warn("sound " + path + " is missing");
        return nullptr;
    }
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

void SoundsController::playClick() { play(m_click, "click"); }
void SoundsController::playGame() { play(m_play, "play"); }
void SoundsController::playDelete() { play(m_delete, "delete"); }
void SoundsController::playWarning() { play(m_warning, "warning"); }
void SoundsController::playCamera() { play(m_camera, "camera"); }

} // namespace bb::core
