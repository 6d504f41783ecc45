#include "studio/StudioExport.h"

#include "base/Log.h"
#include "capture/CaptureRules.h"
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

namespace bb::studio {

using core::tr;

namespace {
int outputWidth(engine::Controller& c) { return c.engine().platform().renderer().outputWidth(); }
int outputHeight(engine::Controller& c) { return c.engine().platform().renderer().outputHeight(); }
} // namespace

StudioExport::StudioExport(engine::Controller& owner, PlaybackStage& stage, Nodes nodes)
    : m_owner(owner), m_stage(stage), m_nodes(nodes), m_saver(owner.engine().platform()),
      m_export(owner, *this, outputWidth(owner), outputHeight(owner)) {}

StudioExport::~StudioExport() = default;

void StudioExport::start(MovieData movie, const PlaybackOptions& options, int language, Done done) {
    if (m_busy || !hasFrames(movie)) return;
    m_busy = true;
    m_movie = std::move(movie);
    m_curtain = 0;
    m_file.reset();
    if (m_nodes.message) m_nodes.message->setText(std::string(tr("capture.recording", language)));
    setProgress(0);
    showOverlay(true);
    m_stage.clear();
    m_stage.prepare(framesOf(m_movie)[0]);
    // The GIF shows the scene alone, at its size on the screen as it is now.
    const RectI area = m_owner.engine().pixelArea(*m_nodes.scene);
    m_export.setPictureSize(area.w, area.h);
    m_export.start(frameLengthsMs(m_movie, options), options.fade,
                   [this](Result<std::vector<std::uint8_t>> file) { m_file = std::move(file); });
    m_owner.startRoutine(finish(language, std::move(done)));
}

engine::Routine StudioExport::finish(int language, Done done) {
    while (m_export.busy()) {
        setProgress(m_export.progress());
        co_await engine::nextFrame();
    }
    // The finished percentage shows for one frame before the overlay goes.
    setProgress(1);
    co_await engine::nextFrame();
    m_stage.clear();
    m_movie = MovieData{};
    bool saved = false;
    if (!m_file || !*m_file) {
        log::warn("movie export: " + (m_file ? m_file->error().message : std::string("no file")));
    } else {
        // Named when it is saved, as every picture and GIF is.
        saved = m_saver.save(capture::Saved::Export, m_file->value(), m_saver.nextName(capture::Saved::Export));
    }
    m_file.reset();
    showOverlay(false);
    m_busy = false;
    done(m_saver.outcome(capture::Saved::Export, saved, language));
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
