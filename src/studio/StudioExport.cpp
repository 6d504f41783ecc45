#include "studio/StudioExport.h"

#include "base/Log.h"
#include "capture/CaptureRules.h"
#if BB_HAVE_VIDEO
#include "capture/VideoExport.h"
#endif
#include "core/Singleton.h"
#include "core/Texts.h"
#include "engine/Controller.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "studio/FrameTiming.h"
#include "studio/MovieRecord.h"
#include "studio/PlaybackStage.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace bb::studio {

using core::tr;

namespace {
#if BB_HAVE_VIDEO
constexpr const char* kScratchPrefix = "Exporting";
#endif
int outputWidth(engine::Controller& c) { return c.engine().platform().renderer().outputWidth(); }
int outputHeight(engine::Controller& c) { return c.engine().platform().renderer().outputHeight(); }
} // namespace

StudioExport::StudioExport(engine::Controller& owner, PlaybackStage& stage, Nodes nodes)
    : m_owner(owner), m_stage(stage), m_nodes(nodes), m_saver(owner.engine().platform()),
      m_export(owner, *this, outputWidth(owner), outputHeight(owner)) {
#if BB_HAVE_VIDEO
    m_video = std::make_unique<capture::VideoExport>(owner, *this);
    // Scratch files of exports a killed run left behind go (one copy of the app holds the data
    // folder, and this run's own are named apart).
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(owner.engine().platform().device().dataDir(), ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kScratchPrefix, 0) == 0 && entry.path().extension() == ".mp4" &&
            name.find("." + std::to_string(::getpid()) + ".") == std::string::npos)
            std::filesystem::remove(entry.path(), ignored);
    }
#endif
    m_links = capture::ShareLinks::load(owner.engine().assets());
}

StudioExport::~StudioExport() = default;

bool StudioExport::videoAvailable() {
#if BB_HAVE_VIDEO
    return true;
#else
    return false;
#endif
}

bool StudioExport::exportBusy() const {
#if BB_HAVE_VIDEO
    if (m_format == ExportFormat::Video) return m_video->busy();
#endif
    return m_export.busy();
}

float StudioExport::exportProgress() const {
#if BB_HAVE_VIDEO
    if (m_format == ExportFormat::Video) return m_video->progress();
#endif
    return m_export.progress();
}

void StudioExport::start(MovieData movie, const PlaybackOptions& options, int language, Done done,
                         ExportFormat format) {
    if (m_busy || !hasFrames(movie)) return;
    if (!videoAvailable()) format = ExportFormat::Gif;
    m_busy = true;
    m_format = format;
    m_movie = std::move(movie);
    m_curtain = 0;
    m_file.reset();
    const bool video = format == ExportFormat::Video;
    if (m_nodes.message)
        m_nodes.message->setText(std::string(tr(video ? "capture.recordingVideo" : "capture.recording", language)));
    setProgress(0);
    showOverlay(true);
    m_stage.clear();
    m_stage.prepare(framesOf(m_movie)[0]);
    // The pictures show the scene alone, at its size on the screen as it is now.
    const RectI area = m_owner.engine().pixelArea(*m_nodes.scene);
    auto keep = [this](Result<std::vector<std::uint8_t>> file) { m_file = std::move(file); };
#if BB_HAVE_VIDEO
    if (video) {
        // Each frame holds for its own length, as playback holds it (FrameTiming.h).
        const std::vector<int> lengths = frameLengthsMs(m_movie, options);
        std::filesystem::path music;
        if (auto file = m_owner.engine().assets().soundPath(core::Singleton::musicFor("06.Studio"))) music = *file;
        m_video->setPictureSize(area.w, area.h);
        // The encoder's scratch file lies in the data folder, which this copy of the app alone
        // holds; it goes once the video is read back. Each export names its own, so a dropped
        // export's worker finishing late never removes the next one's.
        static int exports = 0;
        const std::string scratch =
            std::string(kScratchPrefix) + "." + std::to_string(::getpid()) + "." + std::to_string(++exports) + ".mp4";
        m_video->start(lengths, options.fade, std::move(music), m_owner.engine().platform().device().dataDir() / scratch,
                       std::move(keep));
        m_owner.startRoutine(finish(language, std::move(done)));
        return;
    }
#endif
    m_export.setPictureSize(area.w, area.h);
    m_export.start(frameLengthsMs(m_movie, options), options.fade, std::move(keep));
    m_owner.startRoutine(finish(language, std::move(done)));
}

Status StudioExport::shareSaved(int language) {
    return m_saver.shareSaved(capture::shareText(m_links, language, m_saver.market()));
}

engine::Routine StudioExport::finish(int language, Done done) {
    while (exportBusy()) {
        setProgress(exportProgress());
        co_await engine::nextFrame();
    }
    // The finished percentage shows for one frame before the overlay goes.
    setProgress(1);
    co_await engine::nextFrame();
    m_stage.clear();
    m_movie = MovieData{};
    const capture::Saved what = m_format == ExportFormat::Video ? capture::Saved::Video : capture::Saved::Export;
    bool saved = false;
    if (!m_file || !*m_file) {
        log::warn("movie export: " + (m_file ? m_file->error().message : std::string("no file")));
    } else {
        // Named when it is saved, as every picture and GIF is.
        saved = m_saver.save(what, m_file->value(), m_saver.nextName(what));
    }
    m_file.reset();
    showOverlay(false);
    m_busy = false;
    done(m_saver.outcome(what, saved, language));
}

void StudioExport::showFrame(int frame) {
    const FrameList& frames = framesOf(m_movie);
    const auto k = static_cast<std::size_t>(frame);
    if (k >= frames.size()) return;
    m_stage.show(frames[k]);
    // The next frame's pictures are made while this one is drawn and encoded.
    if (k + 1 < frames.size()) m_stage.prepare(frames[k + 1]);
}

void StudioExport::setCurtain(float opacity) { m_curtain = std::clamp(opacity, 0.0f, 1.0f); }

Picture StudioExport::renderPlayback() {
    // The canvas is drawn on its own for the picture, so the studio never shows it meanwhile;
    // the curtain is laid over the picture rather than over the studio, which the child sees.
    const bool shown = m_nodes.canvas->activeSelf();
    m_nodes.canvas->setActive(true);
    Picture picture = m_owner.engine().renderNode(*m_nodes.scene, Color::black());
    m_nodes.canvas->setActive(shown);
    Color colour = Color::black();
    if (m_nodes.curtain)
        if (auto* image = m_nodes.curtain->get<engine::Image>()) colour = image->color();
    const float a = m_curtain * colour.a;
    if (a <= 0 || picture.empty()) return picture;
    const float keep = 1 - a;
    const float add[3] = {colour.r * 255 * a, colour.g * 255 * a, colour.b * 255 * a};
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            picture.rgba[i + c] = static_cast<std::uint8_t>(std::lround(picture.rgba[i + c] * keep + add[c]));
    return picture;
}

void StudioExport::showOverlay(bool on) {
    if (m_nodes.background) m_nodes.background->setActive(on);
    if (m_nodes.card) m_nodes.card->setActive(on);
}

void StudioExport::setProgress(float progress) {
    if (m_nodes.progress) m_nodes.progress->setText(capture::progressText(progress));
}

} // namespace bb::studio
