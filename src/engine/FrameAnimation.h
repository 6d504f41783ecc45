#pragma once
// Plays a frame set (a folder with anim.json and 0.png, 1.png, …) on the node's Image.
//
// By default the frames are ordinary pictures, decoded with the screen. A streamed animation
// (large frames, played once, such as the intro) instead decodes only the next few frames on
// the job workers while it plays and lets go of the ones it has shown, so the screen starts
// at once and only a handful of frames are ever held. A frame that has not arrived yet holds
// the one before on screen rather than leaving a gap.
#include "engine/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bb::engine {

class PictureEntry;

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
    /// Decode the frames ahead while playing instead of with the screen (see above).
    void setStreaming(bool on) { m_streaming = on; }
    bool streaming() const { return m_streaming; }
    /// Frames decoded ahead of the one shown when streaming.
    static constexpr int kFramesAhead = 4;
    /// Frames held now (streamed animations only): the one shown and those coming.
    int framesHeld() const;
    const std::string& handler() const { return m_handler; }
    void setHandler(std::string name) { m_handler = std::move(name); }

    /// Fired once when a non-looping animation shows its last frame to the end.
    std::function<void()> onFinished;

    void tick(const FrameTime& t) override;
    void onShow() override;

private:
    void load();
    void showFrame(int i);
    /// Streaming: holds the entries of the frame shown and the next kFramesAhead, asks for them,
    /// and drops the others.
    void keepWindow();
    /// Streaming: whether frame i can be shown now.
    bool frameReady(int i) const;
    int following(int i) const;

    std::vector<std::shared_ptr<PictureEntry>> m_entries;  // streaming: by frame, only the window held
    bool m_streaming = false;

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
