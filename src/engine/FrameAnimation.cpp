#include "engine/FrameAnimation.h"

#include "base/Files.h"
#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/PictureCache.h"

namespace bb::engine {

void FrameAnimation::setFrames(std::string name) {
    m_frames = std::move(name);
    m_loaded = false;
    m_pictures.clear();
    m_entries.clear();
}

int FrameAnimation::framesHeld() const {
    int n = 0;
    for (const auto& e : m_entries) n += e ? 1 : 0;
    return n;
}

int FrameAnimation::following(int i) const {
    const int next = i + 1;
    if (next < frameCount()) return next;
    return m_loop ? 0 : -1;
}

void FrameAnimation::keepWindow() {
    Engine* e = engineOrNull();
    if (!e || m_pictures.empty()) return;
    std::vector<bool> wanted(m_pictures.size(), false);
    // The very first frame is asked for alone, so the screen's first picture waits for nothing
    // else; the frames after it are asked for from the next frame on.
    const int ahead = m_entries[static_cast<std::size_t>(m_current)] || m_current != 0 ? kFramesAhead : 0;
    for (int i = m_current, k = 0; i >= 0 && k <= ahead; i = following(i), ++k) wanted[static_cast<std::size_t>(i)] = true;
    for (std::size_t i = 0; i < m_pictures.size(); ++i) {
        if (!wanted[i]) {
            m_entries[i].reset();
            continue;
        }
        if (!m_entries[i]) {
            // The worker reads and decodes the frame's file; it captures only the path.
            auto path = e->assets().picturePath(m_pictures[i]);
            const std::string name = m_pictures[i];
            m_entries[i] = e->pictures().entryFromPng("frame:" + name, [path, name]() -> Result<std::vector<std::uint8_t>> {
                if (!path) return Error{"frame \"" + name + "\" not found"};
                return files::readAll(*path);
            });
        }
        e->pictures().prefetch(*m_entries[i]);
    }
}

bool FrameAnimation::frameReady(int i) const {
    if (!m_streaming) return true;
    const auto& entry = m_entries[static_cast<std::size_t>(i)];
    // A frame that cannot be made is skipped over rather than holding the animation for ever.
    return !entry || entry->ready() || !entry->error().empty();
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
    if (m_streaming) m_entries.assign(m_pictures.size(), nullptr);
}

void FrameAnimation::play() {
    load();
    m_started = true;
    m_playing = true;
    m_current = 0;
    m_elapsed = 0;
    showFrame(0);
}

void FrameAnimation::stop() {
    m_playing = false;
    // A stopped streamed animation keeps only the frame it shows.
    if (m_streaming)
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (static_cast<int>(i) != m_current) m_entries[i].reset();
}

void FrameAnimation::showFrame(int i) {
    if (i < 0 || i >= frameCount()) return;
    m_current = i;
    if (!m_streaming) {
        node().getOrAdd<Image>().setPicture(m_pictures[static_cast<std::size_t>(i)]);
        return;
    }
    keepWindow();
    node().getOrAdd<Image>().setPictureEntry(m_entries[static_cast<std::size_t>(i)]);
}

void FrameAnimation::onShow() {}

void FrameAnimation::tick(const FrameTime& t) {
    bool justStarted = false;
    if (!m_started && m_playOnStart) {
        play();
        justStarted = true;
    }
    if (!m_playing) return;
    if (m_streaming && !justStarted) keepWindow();
    if (m_pictures.empty()) {
        // Nothing to show: a one-shot animation still ends, so whatever waits for it goes on.
        m_playing = false;
        if (!m_loop && onFinished) onFinished();
        return;
    }
    m_elapsed += t.delta;
    const double frame = 1.0 / m_fps;
    while (m_elapsed + 1e-9 >= frame) {
        int next = m_current + 1;
        if (next >= frameCount()) {
            if (!m_loop) {
                m_playing = false;
                if (onFinished) onFinished();
                return;
            }
            next = 0;
        }
        if (!frameReady(next)) {
            // Late: the frame shown stays until the next one is there, and the time owed does
            // not pile up into a burst of skipped frames.
            m_elapsed = frame;
            return;
        }
        m_elapsed -= frame;
        showFrame(next);
    }
}

} // namespace bb::engine
