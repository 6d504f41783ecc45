#include "engine/FrameAnimation.h"

#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"

namespace bb::engine {

void FrameAnimation::setFrames(std::string name) {
    m_frames = std::move(name);
    m_loaded = false;
    m_pictures.clear();
}

int FrameAnimation::frameCount() const { return static_cast<int>(m_pictures.size()); }

void FrameAnimation::load() {
    if (m_loaded) return;
    Engine* e = engineOrNull();
    if (!e) return;
    m_loaded = true;
    auto set = e->assets().frameSet(m_frames);
    if (!set) {
        log::warn("missing asset: " + set.error().message);
        return;
    }
    m_fps = set->fps;
    m_loop = set->loop;
    m_pictures = std::move(set->frames);
}

void FrameAnimation::play() {
    load();
    m_started = true;
    m_playing = true;
    m_current = 0;
    m_elapsed = 0;
    showFrame(0);
}

void FrameAnimation::stop() { m_playing = false; }

void FrameAnimation::showFrame(int i) {
    if (i < 0 || i >= frameCount()) return;
    m_current = i;
    node().getOrAdd<Image>().setPicture(m_pictures[static_cast<std::size_t>(i)]);
}

void FrameAnimation::onShow() {}

void FrameAnimation::tick(const FrameTime& t) {
    if (!m_started && m_playOnStart) play();
    if (!m_playing) return;
    if (m_pictures.empty()) {
        // Nothing to show: a one-shot animation still ends, so whatever waits for it goes on.
        m_playing = false;
        if (!m_loop && onFinished) onFinished();
        return;
    }
    m_elapsed += t.delta;
    const double frame = 1.0 / m_fps;
    while (m_elapsed + 1e-9 >= frame) {
        m_elapsed -= frame;
        int next = m_current + 1;
        if (next >= frameCount()) {
            if (!m_loop) {
                m_playing = false;
                if (onFinished) onFinished();
                return;
            }
            next = 0;
        }
        showFrame(next);
    }
}

} // namespace bb::engine
