/*
 * Runs the picture, GIF and share captures as routines on the owner, each a chain of waits that
 * hides the buttons, reads or renders the scene, and then stores or shares the result. The picture
 * and GIF flags are set before their routine starts and cleared just before the closing message,
 * and while either is set no new capture begins. The market and Android level choose the storage
 * branch, and a failure at any stage is logged and ends in the same "save failed" message.
 */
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

namespace {
constexpr double kFlashSeconds = 0.05;
constexpr double kAfterPictureSeconds = 1.0;
constexpr double kShareWaitSeconds = 0.1;
// Frame times are compared with a little slack, so a fixed-step clock lands exactly on them.
constexpr double kTimeSlack = 1e-6;
} // namespace

// PC_Android is declared before m_owner and so is built first; its arguments have to come from the
// `owner` parameter, not the member. It only keeps the reference to `*this`, which is still under
// construction here.
SceneCapture::SceneCapture(engine::Controller& owner, CaptureHost& host, CaptureNodes nodes, SoundsController* sounds)
    : PC_Android(owner.engine().platform().androidBridge(), appConfig().market, *this), m_owner(owner), m_host(host),
      m_nodes(std::move(nodes)), m_sounds(sounds) {
    m_links = ShareLinks::load(owner.engine().assets());
    // The recorder records at the screen's size in pixels, four seconds at ten frames a second.
    auto& renderer = owner.engine().platform().renderer();
    // The encoder takes only frames of exactly this size, so renderSceneCamera has to deliver
    // pictures that match it.
    m_recorderSettings.width = renderer.outputWidth();
    m_recorderSettings.height = renderer.outputHeight();
    m_recorderSettings.fps = 10;
    m_recorderSettings.seconds = 4;
    m_recorderSettings.loop = true;
}

SceneCapture::~SceneCapture() = default;

int SceneCapture::market() const { return Singleton::instance ? static_cast<int>(Singleton::instance->iMarket) : appConfig().market; }
int SceneCapture::androidSdk() const { return m_owner.engine().platform().device().androidSdk(); }
int SceneCapture::language() const { return Singleton::instance ? Singleton::instance->GetLanguage() : 0; }

void SceneCapture::Start() {
    auto& gallery = m_owner.engine().platform().gallery();
    if (asksPermissionAtStart(market(), androidSdk()) && !gallery.permissionGranted()) gallery.requestPermission();
}

// Asking does not wait for the answer: the click that triggers the request is refused with a
// message, and a later click finds the permission granted or asks again.
bool SceneCapture::permitted() {
    if (capturesWithoutPermission(market(), androidSdk())) return true;
    auto& gallery = m_owner.engine().platform().gallery();
    if (gallery.permissionGranted()) return true;
    gallery.requestPermission();
    m_host.showCaptureMessage(CaptureMessage::PermissionFailed, std::string(tr("capture.failPermission", language())));
    return false;
}

void SceneCapture::OnClickPicture() {
    if (permitted()) ProcessPicture();
}

void SceneCapture::OnClickMovie() {
    if (permitted()) ProcessMovie();
}

void SceneCapture::OnClickShare() {
    if (m_sounds) m_sounds->PlayClick();
    ProcessShare();
}

// ---- Picture ----

void SceneCapture::ProcessPicture() {
    if (busy()) return;
    // Set before the routine starts, so a second click or a call-back from the Android side during
    // the flash is turned away by busy().
    bPicture = true;
    if (m_sounds) m_sounds->PlayCamera();
    if (m_nodes.flash) m_nodes.flash->setActive(true);
    showButtons(false);
    m_owner.startRoutine(TakePicture(branchFor(market(), androidSdk())));
}

engine::Routine SceneCapture::TakePicture(Branch branch) {
    if (m_nodes.flash) {
        if (auto* image = m_nodes.flash->get<engine::Image>()) image->setColor(Color{1, 1, 1, 1});
    }
    co_await engine::waitSeconds(kFlashSeconds);
    // Hidden before waiting for the end of the frame, so the window read below shows the scene
    // without the flash.
    if (m_nodes.flash) m_nodes.flash->setActive(false);
    co_await engine::endOfFrame();

    engine::Engine& engine = m_owner.engine();
    std::string name = m_pictureNames.next(engine.platform().device().localTime());
    std::string androidFile;
    bool saved = false;
    {
        // The picture is freed as soon as it is encoded, before the wait.
        Picture picture = engine.readWindow();
        // An unreadable screen becomes an error of the same type as a failed encoding, so one
        // check covers both.
        auto png = picture.empty() ? Result<std::vector<std::uint8_t>>(Error{"the screen could not be read"})
                                   : png::encode(picture);
        picture = {};
        if (!png) {
            log::warn("picture: " + png.error().message);
        } else {
            saved = saveMedia(branch, *png, name, ".png", &androidFile);
        }
    }
    co_await engine::waitSeconds(kAfterPictureSeconds);
    if (saved && branch == Branch::AndroidFolder) {
        // The gallery shows the file only once the media index knows it; if telling it fails the
        // file is still saved, so the message stands.
        auto scanned = engine.platform().mediaScanner().scanFile("file://" + androidFile);
        if (!scanned) log::warn("media scan: " + scanned.error().message);
    }
    // Reached on success and failure alike; otherwise busy() would stay true and the buttons
    // hidden.
    FinishPicture(saved);
}

void SceneCapture::FinishPicture(bool saved) {
    bPicture = false;
    showButtons(true);
    if (saved) {
        m_host.showCaptureMessage(CaptureMessage::PictureSaved, savedMessage(Saved::Picture, language(), market(), androidSdk()));
    } else {
        m_host.showCaptureMessage(CaptureMessage::SaveFailed, std::string(tr("capture.saveFailed", language())));
    }
}

// The extension decides the kind: ".png" is a picture, anything else is treated as a movie.
// `status` starts as ok and a branch changes it only to report its result. `androidFile` is filled
// only for a picture in the AndroidFolder branch, the one case where the caller must start the
// media scan itself.
bool SceneCapture::saveMedia(Branch branch, const std::vector<std::uint8_t>& bytes, const std::string& name,
                             const std::string& extension, std::string* androidFile) {
    auto& platform = m_owner.engine().platform();
    const bool picture = extension == ".png";
    Status status = okStatus();
    switch (branch) {
    case Branch::AndroidFolder: {
        std::filesystem::path folder = sharedStorageRoot(platform.device().dataDir()) / (picture ? kPictureFolder : kMovieFolder);
        if (picture) {
            // Old Android: the app writes into its own shared folder and then tells the media index.
            auto written = platform::writeNewMediaFile(folder, name, extension, bytes);
            if (written && androidFile) *androidFile = written->string();
            if (!written) status = written.error();
        } else {
            auto savedAt = platform.gallery().save(bytes, folder.string(), name, extension);
            if (!savedAt) status = savedAt.error();
        }
        break;
    }
    case Branch::AndroidBridge:
        status = PC_Android.SaveImageAndroid(name + extension, bytes);
        break;
    case Branch::Album:
    case Branch::Desktop: {
        // The album holds both kinds together, while the desktop keeps pictures and movies in
        // separate folders.
        const std::string folder = branch == Branch::Album ? kAlbum : (picture ? kPictureFolder : kMovieFolder);
        auto savedAt = platform.gallery().save(bytes, folder, name, extension);
        if (!savedAt) status = savedAt.error();
        break;
    }
    }
    if (!status) log::warn("saving " + name + extension + ": " + status.error().message);
    return status.ok();
}

// ---- GIF ----

void SceneCapture::ProcessMovie() {
    if (busy()) return;
    if (m_sounds) m_sounds->PlayClick();
    bMovie = true;
    showButtons(false);
    showRecording(true);
    setText(m_nodes.recordingText, std::string(tr("capture.recording", language())));
    setText(m_nodes.progressText, progressText(0));
    // Creating the recorder starts its worker, which waits for the first frame.
    m_recorder = std::make_unique<GifRecorder>(m_recorderSettings);
    m_owner.startRoutine(RecordMovie());
}

engine::Routine SceneCapture::RecordMovie() {
    engine::Engine& engine = m_owner.engine();
    co_await engine::endOfFrame();
    const double start = engine.time().realTime;
    // Frame n is due at n / 10 s, so the first is taken at once and the 40th at 3.9 s. Each drawn
    // frame records at most one picture: when the app draws too slowly, recording runs past four
    // seconds rather than skipping pictures, and each still plays for a tenth of a second.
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
    // Holds the recording overlay for the last picture's own tenth of a second, from 3.9 to 4 s.
    // If recording ran late, the condition is already true.
    co_await engine::waitUntil(
        [this, &engine, start] { return engine.time().realTime - start + kTimeSlack >= m_recorderSettings.seconds; });
    co_await CallbackProcessMovie();
}

engine::Routine SceneCapture::CallbackProcessMovie() {
    engine::Engine& engine = m_owner.engine();
    const Branch branch = branchFor(market(), androidSdk());
    std::string name = m_movieNames.next(engine.platform().device().localTime());
    std::optional<Result<std::vector<std::uint8_t>>> file;
    // Tests whether there is a result yet, not whether it succeeded. With all 40 frames encoded
    // the progress is 40 / 41, about 98 %, until the file is closed.
    while (!(file = m_recorder->takeFile())) {
        setText(m_nodes.progressText, progressText(m_recorder->progress()));
        co_await engine::nextFrame();
    }
    m_recorder.reset();
    // The finished percentage shows for one frame before the overlay goes.
    setText(m_nodes.progressText, progressText(1));
    co_await engine::nextFrame();
    bool saved = false;
    // The outer optional is known to be filled here; this asks whether the encoder produced a file
    // or an error.
    if (!*file) {
        log::warn("GIF: " + file->error().message);
    } else {
        saved = saveMedia(branch, file->value(), name, ".gif", nullptr);
    }
    // Frees the GIF's bytes before the message is shown.
    file.reset();
    bMovie = false;
    showButtons(true);
    showRecording(false);
    if (saved) {
        m_host.showCaptureMessage(CaptureMessage::MovieSaved, savedMessage(Saved::Movie, language(), market(), androidSdk()));
    } else {
        m_host.showCaptureMessage(CaptureMessage::SaveFailed, std::string(tr("capture.saveFailed", language())));
    }
}

// ---- Share ----

void SceneCapture::ProcessShare() {
    if (busy()) return;
    showButtons(false);
    m_owner.startRoutine(ShareRoutine());
}

engine::Routine SceneCapture::ShareRoutine() {
    co_await engine::waitSeconds(kShareWaitSeconds);
    // Shown before the frame is drawn, so the cancel button is part of the shared screenshot.
    if (m_nodes.cancelButton) m_nodes.cancelButton->setActive(true);
    co_await engine::endOfFrame();
    OnScreenshotTakenDelegate(m_owner.engine().readWindow());
}

void SceneCapture::OnScreenshotTakenDelegate(const Picture& screenshot) {
    auto& platform = m_owner.engine().platform();
    auto png = screenshot.empty() ? Result<std::vector<std::uint8_t>>(Error{"the screen could not be read"})
                                  : png::encode(screenshot);
    // Shared pictures take their names from the same namer as saved ones. An encoding error skips
    // the share sheet and joins its failure path below; success shows no message of its own.
    Status shared = png ? platform.shareSheet().share(*png, m_pictureNames.next(platform.device().localTime()),
                                                       shareText(m_links, language(), market()))
                        : Status(png.error());
    if (!shared) {
        log::warn("share: " + shared.error().message);
        m_host.showCaptureMessage(CaptureMessage::SaveFailed, std::string(tr("capture.saveFailed", language())));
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
