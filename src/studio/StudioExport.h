#pragma once
// A saved movie exported from the studio as a GIF, or as an MP4 video with the studio's music
// where the build has the video encoder: every frame rebuilt on the studio's playback canvas,
// the curtain laid over it where playback would show it, the pictures encoded on the recorder's
// worker while the studio shows the progress overlay, and the file saved where the device keeps
// pictures, GIFs and videos. The studio waits behind the overlay meanwhile. The file saved last
// can then be handed on (share).
#include "capture/MediaSaver.h"
#include "capture/MovieExport.h"
#include "capture/ShareText.h"
#include "core/records/Records.h"
#include "engine/Routine.h"
#include "studio/PlaybackOptions.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bb::engine {
class Controller;
class Node;
class Text;
} // namespace bb::engine

namespace bb::capture {
class VideoExport;
}

namespace bb::studio {

class PlaybackStage;

/// What an export makes.
enum class ExportFormat { Gif, Video };

class StudioExport final : public capture::MovieExportHost {
public:
    /// The studio's nodes the export draws through and shows.
    struct Nodes {
        engine::Node* canvas = nullptr;      // GO_Canvas_Background: the playback canvas
        engine::Node* scene = nullptr;       // GO_Canvas: the scene inside it, which the pictures show
        engine::Node* curtain = nullptr;     // GO_UI_Interval: its colour is the curtain's
        engine::Node* background = nullptr;  // GO_RecordingBackground: takes every tap meanwhile
        engine::Node* card = nullptr;        // GO_Recording
        engine::Text* message = nullptr;     // Txt_Recording
        engine::Text* progress = nullptr;    // Txt_Progress
    };
    using Done = std::function<void(const capture::MediaSaver::Outcome&)>;

    /// `owner` runs the routines; the export rebuilds frames on `stage`.
    StudioExport(engine::Controller& owner, PlaybackStage& stage, Nodes nodes);
    ~StudioExport() override;

    /// The gallery permission rule of the captures: true when an export may start now; otherwise
    /// the permission is requested and false comes back.
    bool permitted() { return m_saver.permitted(); }
    /// True when this build can make videos (the web build makes GIFs only).
    static bool videoAvailable();
    /// Exports `movie` as playback would show it with these options, then saves it and tells
    /// `done` what to say. The GIF and the video hold each frame for its length
    /// (frameLengthsMs). Ignored while an export runs.
    void start(MovieData movie, const PlaybackOptions& options, int language, Done done,
               ExportFormat format = ExportFormat::Gif);
    /// Hands on the file the last export saved, with the share text of `language`.
    Status shareSaved(int language);
    /// True from start until the message is handed to `done`.
    bool busy() const { return m_busy; }

    // What the export draws through.
    void showFrame(int frame) override;
    void setCurtain(float opacity) override;
    Picture renderPlayback() override;

private:
    engine::Routine finish(int language, Done done);
    bool exportBusy() const;
    float exportProgress() const;
    void showOverlay(bool on);
    void setProgress(float progress);

    engine::Controller& m_owner;
    PlaybackStage& m_stage;
    Nodes m_nodes;
    capture::MediaSaver m_saver;
    capture::MovieExport m_export;
#if BB_HAVE_VIDEO
    // Only where the build makes videos (the web build has no encoder to link).
    std::unique_ptr<capture::VideoExport> m_video;
#endif
    capture::ShareLinks m_links;
    ExportFormat m_format = ExportFormat::Gif;
    MovieData m_movie;
    float m_curtain = 0;
    bool m_busy = false;
    std::optional<Result<std::vector<std::uint8_t>>> m_file;
};

} // namespace bb::studio
