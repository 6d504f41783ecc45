#include "drafts/DraftKeeper.h"

#include "base/Log.h"
#include "base/Png.h"
#include "engine/Controller.h"
#include "engine/Engine.h"
#include "platform/Platform.h"
#include "platform/Renderer.h"

#include <algorithm>
#include <chrono>

namespace bb::drafts {

namespace {

/// What a write hands back to the interface thread.
struct Written {
    std::shared_ptr<const std::vector<std::uint8_t>> picture;
    double ms = 0;
    std::uint64_t generation = 0;
};

} // namespace

RectI squareAbove(const RectI& area) {
    const int side = std::min(area.w, area.h);
    const int lift = area.h * 420 / 1920;
    const int top = std::clamp((area.h - side) / 2 - lift, 0, area.h - side);
    return RectI{area.x + (area.w - side) / 2, area.y + top, side, side};
}

Picture shrinkToFit(const Picture& picture, int side) {
    if (picture.empty() || (picture.width <= side && picture.height <= side)) return picture;
    const double k = std::min(static_cast<double>(side) / picture.width, static_cast<double>(side) / picture.height);
    const int w = std::max(1, static_cast<int>(picture.width * k));
    const int h = std::max(1, static_cast<int>(picture.height * k));
    Picture out(w, h);
    for (int y = 0; y < h; ++y) {
        const int y0 = y * picture.height / h, y1 = std::max(y0 + 1, (y + 1) * picture.height / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * picture.width / w, x1 = std::max(x0 + 1, (x + 1) * picture.width / w);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* p = picture.pixel(sx, sy);
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            std::uint8_t* q = out.pixel(x, y);
            for (int c = 0; c < 4; ++c) q[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
        }
    }
    return out;
}

DraftKeeper::DraftKeeper(engine::Controller& editor, DraftKind kind, std::filesystem::path dataDir,
                         std::function<Snapshot()> snapshot, std::function<RectI()> pictureArea)
    : m_editor(editor), m_kind(kind), m_store(std::move(dataDir)), m_snapshot(std::move(snapshot)),
      m_pictureArea(std::move(pictureArea)) {
    // The system may end a backgrounded app without a word: what waits is written on the way out.
    m_pauseListener = m_editor.engine().addPauseListener([this] { flush(); });
}

DraftKeeper::~DraftKeeper() {
    m_editor.engine().removePauseListener(m_pauseListener);
    if (m_capture) m_editor.routines().stop(m_capture);
    flush();
}

void DraftKeeper::changed(bool unsaved) {
    if (!unsaved) {
        discard();
        return;
    }
    m_due = m_editor.engine().time().realTime + kQuietSeconds;
    m_area = m_pictureArea();
}

std::vector<Picture> DraftKeeper::readPicture() const {
    if (m_area.empty()) return {};
    auto& renderer = m_editor.engine().platform().renderer();
    renderer.setTarget(nullptr);
    std::vector<Picture> whole;
    whole.push_back(renderer.readPixels(m_area));
    return whole;
}

Picture joinStrips(const std::vector<Picture>& strips) {
    int width = 0, height = 0;
    for (const Picture& s : strips) {
        if (s.empty()) return {};
        if (width && s.width != width) return {};
        width = s.width;
        height += s.height;
    }
    if (strips.size() == 1) return strips.front();
    Picture out(width, height);
    std::size_t at = 0;
    for (const Picture& s : strips) {
        std::copy(s.rgba.begin(), s.rgba.end(), out.rgba.begin() + static_cast<std::ptrdiff_t>(at));
        at += s.rgba.size();
    }
    return out;
}

void DraftKeeper::update() {
    if (!m_due || m_capturing || !m_inFlight.empty()) return;
    if (m_editor.engine().time().realTime < *m_due) return;
    m_due.reset();
    m_capturing = true;
    m_capture = m_editor.routines().start(writeAtEndOfFrame());
}

engine::Routine DraftKeeper::writeAtEndOfFrame() {
    // The frames just drawn show the work: their pixels are the picture, read before the present
    // (after it the window's pixels are no longer the frame's on every renderer). A whole
    // screen's square is read in a few strips, one a frame, so that no frame pays for all of it;
    // the work has been at rest for the quiet time, so the strips match.
    using Ms = std::chrono::duration<double, std::milli>;
    m_lastInterfaceMs = m_lastInterfaceTotalMs = 0;
    co_await engine::endOfFrame();
    auto began = std::chrono::steady_clock::now();
    const RectI area = m_area = m_pictureArea();
    // The strips go to the worker as they are read; it joins them.
    std::vector<Picture> pieces;
    const int strips = std::clamp(area.h / kStripRows, 1, kMaxStrips);
    for (int s = 0; s < strips; ++s) {
        if (s > 0) {
            co_await engine::endOfFrame();
            began = std::chrono::steady_clock::now();
        }
        const int r0 = area.h * s / strips, r1 = area.h * (s + 1) / strips;
        auto& renderer = m_editor.engine().platform().renderer();
        renderer.setTarget(nullptr);
        pieces.push_back(renderer.readPixels(RectI{area.x, area.y + r0, area.w, r1 - r0}));
        if (s + 1 < strips) {
            const double ms = Ms(std::chrono::steady_clock::now() - began).count();
            m_lastInterfaceMs = std::max(m_lastInterfaceMs, ms);
            m_lastInterfaceTotalMs += ms;
        }
    }
    m_capturing = false;
    m_capture = 0;
    submit(m_snapshot(), std::move(pieces));
    const double ms = Ms(std::chrono::steady_clock::now() - began).count();
    m_lastInterfaceMs = std::max(m_lastInterfaceMs, ms);
    m_lastInterfaceTotalMs += ms;
}

void DraftKeeper::submit(Snapshot snapshot, std::vector<Picture> pixels) {
    auto work = [make = std::move(snapshot), pixels = std::move(pixels), last = m_picture, store = m_store,
                 kind = m_kind, generation = m_generation]() -> Result<Written> {
        const auto began = std::chrono::steady_clock::now();
        Draft draft = make();
        draft.kind = kind;
        Written out;
        out.generation = generation;
        out.picture = last;
        if (const Picture whole = joinStrips(pixels); !whole.empty()) {
            auto png = png::encode(shrinkToFit(whole, kDraftPictureSide));
            if (png) out.picture = std::make_shared<const std::vector<std::uint8_t>>(std::move(*png));
        }
        if (out.picture) draft.picture = *out.picture;
        if (auto ok = store.write(draft); !ok) return ok.error();
        out.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        return out;
    };
    auto done = [this, generation = m_generation](Result<Written> result) {
        m_inFlight.erase(m_inFlight.begin());
        if (!result) {
            // The work is still on the screen and the last draft still whole on the disk (the
            // write replaces it whole or not at all); a full disk may have room later.
            m_lastError = result.error().message;
            log::warn(std::string("drafts: the ") + draftName(m_kind) + " draft could not be written: " + m_lastError);
            if (!m_due && generation == m_generation) m_due = m_editor.engine().time().realTime + kRetrySeconds;
            return;
        }
        m_lastError.clear();
        m_lastWorkerMs = result->ms;
        if (result->picture) m_picture = result->picture;
        ++m_written;
        // Saved or thrown away while it was being written: that write must not bring it back.
        if (result->generation != m_generation) m_store.remove(m_kind);
    };
    // Behind every job a frame waits for: a draft is never what the child waits for.
    m_inFlight.push_back(
        m_editor.engine().jobs().submit(m_owner, std::move(work), std::move(done), engine::Lane::Background));
}

void DraftKeeper::finishInFlight() {
    if (m_inFlight.empty()) return;
    const std::vector<engine::JobId> ids = m_inFlight;
    m_editor.engine().jobs().finish(ids);
}

void DraftKeeper::flush() {
    if (m_capture) {
        m_editor.routines().stop(m_capture);
        m_capture = 0;
        m_capturing = false;
        m_due = 0.0;
    }
    finishInFlight();
    if (!m_due) return;
    m_due.reset();
    // No frame is being drawn now: the last picture stays, unless there is none yet (then the
    // window as last drawn shows the work).
    submit(m_snapshot(), m_picture ? std::vector<Picture>{} : readPicture());
    finishInFlight();
}

void DraftKeeper::discard() {
    m_due.reset();
    if (m_capture) {
        m_editor.routines().stop(m_capture);
        m_capture = 0;
        m_capturing = false;
    }
    ++m_generation;
    if (m_store.has(m_kind)) m_store.remove(m_kind);
}

} // namespace bb::drafts
