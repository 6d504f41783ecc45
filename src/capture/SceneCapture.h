#pragma once
// The scene editor's three captures in full-screen mode: a picture with a flash, a four-second
// GIF with a progress overlay, and a share of a screenshot with the hashtag and store link; the
// gallery permission rule, and saving by platform and Android level. It runs its stepped work on
// its owner's routines, so it stops with the screen.
//
// Picture: flash 0.05 s → the frame after it (with the cancel button) read at screen size → PNG
// made on a worker, named by time → saved by branch → 1 s → media scan on old Android → saved
// message.
// GIF: overlay → 40 frames of the scene camera at 10 a second, encoded on a worker meanwhile →
// percentage while the rest is encoded → saved by branch → saved message.
// Share: buttons hidden → 0.1 s → cancel button shown, screenshot (its PNG made on a worker) →
// share sheet with the text.
#include "capture/CaptureHost.h"
#include "capture/CaptureRules.h"
#include "capture/GifRecorder.h"
#include "capture/MediaSaver.h"
#include "capture/PermissionCheck.h"
#include "capture/ShareText.h"
#include "engine/Jobs.h"
#include "engine/Routine.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bb::core {
class SoundsController;
}
namespace bb::engine {
class Controller;
}

namespace bb::capture {

class SceneCapture final : public CaptureProcesses {
public:
    /// `owner` runs the routines and reaches the engine; `sounds` may be null (no sounds).
    SceneCapture(engine::Controller& owner, CaptureHost& host, CaptureNodes nodes, core::SoundsController* sounds);
    ~SceneCapture() override;

    /// When the screen starts: asks for the gallery permission where the build needs it.
    void start();

    // The capture buttons: picture and movie check the permission first; share needs none.
    void onClickPicture();
    void onClickMovie();
    void onClickShare();
    /// The share answer of a saved message: the picture or GIF saved last goes to the share
    /// sheet (on Android through the bridge), or a message says it could not.
    void shareSaved();

    // The captures themselves (also started by the Android side's call-backs). Each is ignored
    // while a picture or GIF is still in progress.
    void processPicture() override;
    void processMovie() override;
    void processShare() override;

    /// True while a picture or a GIF is in progress: full-screen mode cannot be left then.
    bool busy() const { return m_picture || m_movie; }
    bool pictureInProgress() const { return m_picture; }
    bool movieInProgress() const { return m_movie; }

private:
    engine::Routine takePicture();
    void finishPicture(bool saved);
    engine::Routine recordMovie();
    engine::Routine callbackProcessMovie();
    engine::Routine shareRoutine();
    void onScreenshotTaken(const Result<std::vector<std::uint8_t>>& png);

    bool permitted();
    void showOutcome(const MediaSaver::Outcome& outcome);
    void showButtons(bool on);
    void showRecording(bool on);
    void setText(engine::Node* node, const std::string& text);
    int language() const;

    /// Takes the Android side's answers to the permission question for as long as the capture lives.
    PermissionCheck m_permission;
    bool m_picture = false;
    bool m_movie = false;
    engine::Controller& m_owner;
    CaptureHost& m_host;
    CaptureNodes m_nodes;
    core::SoundsController* m_sounds;
    ShareLinks m_links;
    RecorderSettings m_recorderSettings;
    std::unique_ptr<GifRecorder> m_recorder;
    MediaSaver m_saver;
    /// The picture's PNG, made on a worker, until it is saved.
    engine::JobId m_pictureJob = 0;
    std::optional<Result<std::vector<std::uint8_t>>> m_picturePng;
    /// The same for a share's screenshot.
    engine::JobId m_shareJob = 0;
    std::optional<Result<std::vector<std::uint8_t>>> m_sharePng;
    /// Last: the encoding's completion reaches the capture.
    engine::JobOwner m_jobs;
};

} // namespace bb::capture
