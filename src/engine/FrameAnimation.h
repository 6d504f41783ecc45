#pragma once
// Plays a frame set (a folder with anim.json and 0.png, 1.png, …) on the node's Image.
#include "engine/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace bb::engine {

class FrameAnimation : public Component {
public:
    FrameAnimation() = default;
    explicit FrameAnimation(std::string frames) : m_frames(std::move(frames)) {}

    /// The frame set's asset name ("Intro/Logo"); its fps and loop flag come from the asset.
    const std::string& frames() const { return m_frames; }
    void setFrames(std::string name);
    void play();
    void stop();
    bool playing() const { return m_playing; }
    int currentFrame() const { return m_current; }
    int frameCount() const;
    float fps() const { return m_fps; }
    bool loops() const { return m_loop; }
    void setPlayOnStart(bool on) { m_playOnStart = on; }
    bool playOnStart() const { return m_playOnStart; }
    const std::string& handler() const { return m_handler; }
    void setHandler(std::string name) { m_handler = std::move(name); }

    /// Fired once when a non-looping animation shows its last frame to the end.
    std::function<void()> onFinished;

    void tick(const FrameTime& t) override;
    void onShow() override;

private:
    void load();
    void showFrame(int i);

    std::string m_frames;
    std::string m_handler;
    std::vector<std::string> m_pictures;
    bool m_loaded = false;
    float m_fps = 12;
    bool m_loop = true;
    bool m_playing = false;
    bool m_playOnStart = false;
    bool m_started = false;
    int m_current = 0;
    double m_elapsed = 0;
};

} // namespace bb::engine
