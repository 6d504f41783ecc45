#include "capture/SceneCapture.h"

#include "base/Log.h"
#include "base/Png.h"
#include "core/AppConfig.h"
#include "core/Singleton.h"
#include "core/SoundsController.h"
#include "core/Texts.h"
#include "engine/Controller.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "platform/MediaFile.h"

namespace bb::capture {

using core::Singleton;
using core::SoundsController;
using core::tr;
using core::appConfig;

namespace {
constexpr double kFlashSeconds = 0.05;
constexpr double kAfterPictureSeconds = 1.0;
constexpr double kShareWaitSeconds = 0.1;
// Frame times are compared with a little slack, so a fixed-step clock lands exactly on them.
constexpr double kTimeSlack = 1e-6;
} // namespace

SceneCapture::SceneCapture(engine::Controller& owner, CaptureHost& host, CaptureNodes nodes, SoundsController* sounds)
    : m_permission(owner.engine().platform().androidBridge(), appConfig().market, *this), m_owner(owner), m_host(host),
      m_nodes(std::move(nodes)), m_sounds(sounds), m_saver(owner.engine().platform()) {
    m_links = ShareLinks::load(owner.engine().assets());
    // The recorder records the scene at its size on the screen in pixels (taken when a recording
    // starts, since a window can change), four seconds at ten frames a second.
    m_recorderSettings.fps = 10;
    m_recorderSettings.seconds = 4;
    m_recorderSettings.loop = true;
}

SceneCapture::~SceneCapture() = default;

int SceneCapture::language() const { return Singleton::instance ? Singleton::instance->language() : 0; }

void SceneCapture::start() { m_saver.askAtStart(); }

bool SceneCapture::permitted() {
    if (m_saver.permitted()) return true;
    showOutcome(MediaSaver::permissionFailed(language()));
    return false;
}

void SceneCapture::showOutcome(const MediaSaver::Outcome& outcome) { m_host.showCaptureMessage(outcome.message, outcome.text, outcome.folderLink);
}

void SceneCapture::onClickPicture() {
    if (permitted()) processPicture();
}

void SceneCapture::onClickMovie() {
    if (permitted()) processMovie();
}

void SceneCapture::onClickShare() {
    if (m_sounds) m_sounds->playClick();
    processShare();
}

// ---- Picture ----

void SceneCapture::processPicture() {
    if (busy()) return;
    m_picture = true;
    if (m_sounds) m_sounds->playCamera();
    if (m_nodes.flash) m_nodes.flash->setActive(true);
    showButtons(false);
    m_owner.startRoutine(takePicture());
}

engine::Routine SceneCapture::takePicture() {
    if (m_nodes.flash) {
        if (auto* image = m_nodes.flash->get<engine::Image>()) image->setColor(Color{1, 1, 1, 1});
    }
    co_await engine::waitSeconds(kFlashSeconds);
    if (m_nodes.flash) m_nodes.flash->setActive(false);
    co_await engine::endOfFrame();

    engine::Engine& engine = m_owner.engine();
    const Branch branch = m_saver.branch();
    std::string name = m_saver.nextName(Saved::Picture);
    std::string androidFile;
    bool saved = false;
    {
        // The frame just drawn is read back here; its PNG is made on a worker.
        Picture picture = engine.readWindow().crop(m_host.sceneArea());
        m_picturePng.reset();
        m_pictureJob = engine.jobs().submit(
            m_jobs,
            // The picture goes with the work's captures, on the worker, once it is encoded.
            [picture = std::move(picture)]() -> Result<std::vector<std::uint8_t>> {
                if (picture.empty()) return Error{"the screen could not be read"};
                return png::encode(picture);
            },
            [this](Result<std::vector<std::uint8_t>> png) {
                m_pictureJob = 0;
                m_picturePng = std::move(png);
            });
        // Off-screen the file is made in this frame, as a script expects it.
        if (engine.jobs().deterministic()) engine.jobs().finish({m_pictureJob});
        if (m_pictureJob != 0) co_await engine::waitUntil([this] { return m_pictureJob == 0; });
        if (!m_picturePng || !*m_picturePng) {
            log::warn("picture: " + (m_picturePng ? m_picturePng->error().message : std::string("not encoded")));
        } else {
            saved = m_saver.save(Saved::Picture, m_picturePng->value(), name, &androidFile);
        }
        m_picturePng.reset();
    }
    co_await engine::waitSeconds(kAfterPictureSeconds);
    // The gallery shows the file only once the media index knows it.
    if (saved && branch == Branch::AndroidFolder) m_saver.announce(androidFile);
    finishPicture(saved);
}

void SceneCapture::finishPicture(bool saved) {
    m_picture = false;
    showButtons(true);
    showOutcome(m_saver.outcome(Saved::Picture, saved, language()));
}

// ---- GIF ----

void SceneCapture::processMovie() {
    if (busy()) return;
    if (m_sounds) m_sounds->playClick();
    m_movie = true;
    showButtons(false);
    showRecording(true);
    setText(m_nodes.recordingText, std::string(tr("capture.recording", language())));
    setText(m_nodes.progressText, progressText(0));
    const RectI area = m_host.sceneArea();
    m_recorderSettings.width = area.w;
    m_recorderSettings.height = area.h;
    m_recorder = std::make_unique<GifRecorder>(m_owner.engine().jobs(), m_recorderSettings);
    m_owner.startRoutine(recordMovie());
}

engine::Routine SceneCapture::recordMovie() {
    engine::Engine& engine = m_owner.engine();
    co_await engine::endOfFrame();
    const double start = engine.time().realTime;
    while (!m_recorder->full()) {
        // Recorded after the frame is drawn, so the scene shows this frame's animation state.
        if (engine.time().realTime - start + kTimeSlack >= m_recorder->nextFrameAt()) {
            m_recorder->addFrame(m_host.renderSceneCamera());
            // The encoder keeps pace with the recording, so the percentage climbs from the start.
            setText(m_nodes.progressText, progressText(m_recorder->progress()));
        }
        if (m_recorder->full()) break;
        co_await engine::nextFrame();
        co_await engine::endOfFrame();
    }
    co_await engine::waitUntil(
        [this, &engine, start] { return engine.time().realTime - start + kTimeSlack >= m_recorderSettings.seconds; });
    co_await callbackProcessMovie();
}

engine::Routine SceneCapture::callbackProcessMovie() {
    std::string name = m_saver.nextName(Saved::Movie);
    std::optional<Result<std::vector<std::uint8_t>>> file;
    // Off-screen the frame waits for the last frames' encoding, so a run takes the same frames
    // however busy the machine is.
    if (m_owner.engine().jobs().deterministic()) file = m_recorder->waitForFile();
    while (!file && !(file = m_recorder->takeFile())) {
        setText(m_nodes.progressText, progressText(m_recorder->progress()));
        co_await engine::nextFrame();
    }
    m_recorder.reset();
    // The finished percentage shows for one frame before the overlay goes.
    setText(m_nodes.progressText, progressText(1));
    co_await engine::nextFrame();
    bool saved = false;
    if (!*file) {
        log::warn("GIF: " + file->error().message);
    } else {
        saved = m_saver.save(Saved::Movie, file->value(), name);
    }
    file.reset();
    m_movie = false;
    showButtons(true);
    showRecording(false);
    showOutcome(m_saver.outcome(Saved::Movie, saved, language()));
}

// ---- Share ----

void SceneCapture::shareSaved() {
    if (auto shared = m_saver.shareSaved(shareText(m_links, language(), m_saver.market())); !shared) {
        log::warn("share: " + shared.error().message);
        m_host.showCaptureMessage(CaptureMessage::SaveFailed, std::string(core::tr("capture.shareFailed", language())), {});
    }
}

void SceneCapture::processShare() {
    if (busy()) return;
    showButtons(false);
    m_owner.startRoutine(shareRoutine());
}

engine::Routine SceneCapture::shareRoutine() {
    co_await engine::waitSeconds(kShareWaitSeconds);
    if (m_nodes.cancelButton) m_nodes.cancelButton->setActive(true);
    co_await engine::endOfFrame();
    // The frame just drawn is read back here; its PNG is made on a worker.
    engine::Engine& engine = m_owner.engine();
    Picture screenshot = engine.readWindow().crop(m_host.sceneArea());
    m_sharePng.reset();
    m_shareJob = engine.jobs().submit(
        m_jobs,
        [screenshot = std::move(screenshot)]() -> Result<std::vector<std::uint8_t>> {
            if (screenshot.empty()) return Error{"the screen could not be read"};
            return png::encode(screenshot);
        },
        [this](Result<std::vector<std::uint8_t>> png) {
            m_shareJob = 0;
            m_sharePng = std::move(png);
        });
    if (engine.jobs().deterministic()) engine.jobs().finish({m_shareJob});
    if (m_shareJob != 0) co_await engine::waitUntil([this] { return m_shareJob == 0; });
    auto png = m_sharePng ? std::move(*m_sharePng) : Result<std::vector<std::uint8_t>>(Error{"not encoded"});
    m_sharePng.reset();
    onScreenshotTaken(png);
}

void SceneCapture::onScreenshotTaken(const Result<std::vector<std::uint8_t>>& png) {
    auto& platform = m_owner.engine().platform();
    Status shared = png ? platform.shareSheet().share(*png, m_saver.nextName(Saved::Picture),
                                                       shareText(m_links, language(), m_saver.market()))
                        : Status(png.error());
    if (!shared) {
        log::warn("share: " + shared.error().message);
        showOutcome(m_saver.outcome(Saved::Picture, false, language()));
    }
}

// ---- Nodes ----

void SceneCapture::showButtons(bool on) {
    for (engine::Node* button : m_nodes.buttons)
        if (button) button->setActive(on);
}

void SceneCapture::showRecording(bool on) {
    if (m_nodes.recordingBackground) m_nodes.recordingBackground->setActive(on);
    if (m_nodes.recording) m_nodes.recording->setActive(on);
}

// A missing node or one without a Text component is skipped, so a screen may leave out the
// progress or recording label.
void SceneCapture::setText(engine::Node* node, const std::string& text) {
    if (!node) return;
    if (auto* label = node->get<engine::Text>()) label->setText(text);
}

} // namespace bb::capture
