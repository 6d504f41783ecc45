#pragma once
// The draft an editor keeps of its unsaved work (core/records/Draft.h). The editor tells the
// keeper after every change whether its work now differs from what was last saved or loaded;
// a moment after the last change (kQuietSeconds without another), when it leaves, and when the
// app goes to the background, the keeper writes the draft. The interface thread only copies
// what the editor hands it and reads the small picture's pixels from the frame just drawn; the
// record, the picture's scaling and PNG, and the file are made on a worker (engine::Jobs), one
// write at a time, so the newest always lands last. Work that matches the saved file again, or
// that the child saved or threw away on purpose, removes the draft.
#include "base/Geometry.h"
#include "base/Picture.h"
#include "core/records/Draft.h"
#include "engine/Jobs.h"
#include "engine/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace bb::engine {
class Controller;
} // namespace bb::engine

namespace bb::drafts {

class DraftKeeper {
public:
    /// What the editor gives for a draft, taken on the interface thread: it builds the draft on
    /// a worker from values it captured (a scene document turned into its record, an avatar's
    /// record) and never touches nodes, so it may be taken while the editor's screen goes.
    using Snapshot = std::function<Draft()>;

    /// A draft is written this long after the last change.
    static constexpr double kQuietSeconds = 1.5;
    /// A write that failed (a full disk) is tried again this long after, while the work waits.
    static constexpr double kRetrySeconds = 10;

    /// `editor` is the editor's controller: its routines take the picture at the end of a frame,
    /// its engine runs the jobs. `dataDir` holds the Drafts folder.
    /// `pictureArea` gives the window pixels (x, y down) the small picture is taken from; it is
    /// asked while the editor's nodes are there (at a change, at the end of a frame).
    DraftKeeper(engine::Controller& editor, DraftKind kind, std::filesystem::path dataDir,
                std::function<Snapshot()> snapshot, std::function<RectI()> pictureArea);
    /// Writes what is still waiting (the editor is leaving), waiting for it where the thread may.
    ~DraftKeeper();
    DraftKeeper(const DraftKeeper&) = delete;
    DraftKeeper& operator=(const DraftKeeper&) = delete;

    /// The work changed: `unsaved` says whether it now differs from the saved (or loaded) state.
    /// Unsaved work is written after the quiet time; work that matches the saved state again
    /// has no draft.
    void changed(bool unsaved);
    /// Once a frame (the editor's update): writes the draft once the quiet time has passed.
    void update();
    /// Writes a waiting draft now, without a new picture, and waits for it where the thread
    /// may (leaving the editor, the app going to the background).
    void flush();
    /// The work was saved, or thrown away on purpose: no draft is written and the file goes.
    void discard();

    /// A change not yet written.
    bool waiting() const { return m_due.has_value(); }
    /// Drafts written so far (tests, benchmarks).
    int written() const { return m_written; }
    /// The last write's failure, empty when it worked.
    const std::string& lastError() const { return m_lastError; }
    /// The writes in flight (benchmarks finish them to time the worker's share).
    const std::vector<engine::JobId>& inFlight() const { return m_inFlight; }
    /// How long the last write took on its worker (ms), from the snapshot to the file in place;
    /// what it cost the interface thread (ms: the snapshot, the picture's pixels, the job) in the
    /// frame it cost most, and over all the frames it took.
    double lastWorkerMs() const { return m_lastWorkerMs; }
    double lastInterfaceMs() const { return m_lastInterfaceMs; }
    double lastInterfaceTotalMs() const { return m_lastInterfaceTotalMs; }

    /// The picture is read in strips of about this many rows, one a frame, at most kMaxStrips.
    static constexpr int kStripRows = 120;
    static constexpr int kMaxStrips = 12;

private:
    engine::Routine writeAtEndOfFrame();
    /// Hands a snapshot and its picture's pixels (strips from the top down; none keeps the last
    /// picture) to a worker.
    void submit(Snapshot snapshot, std::vector<Picture> pixels);
    /// The picture's area read now, whole.
    std::vector<Picture> readPicture() const;
    void finishInFlight();

    engine::Controller& m_editor;
    DraftKind m_kind;
    DraftStore m_store;
    std::function<Snapshot()> m_snapshot;
    std::function<RectI()> m_pictureArea;
    /// Where the picture was last to be taken from (for a draft written as the editor goes).
    RectI m_area{};
    /// When the waiting draft is due (real seconds of the engine's clock), if one waits.
    std::optional<double> m_due;
    /// A picture is being taken at the end of this frame.
    bool m_capturing = false;
    std::vector<engine::JobId> m_inFlight;
    /// Counts discards: a write begun before the latest one must not leave its file behind.
    std::uint64_t m_generation = 0;
    /// The last picture made (PNG), reused by a draft written without a new one.
    std::shared_ptr<const std::vector<std::uint8_t>> m_picture;
    int m_written = 0;
    std::string m_lastError;
    double m_lastWorkerMs = 0;
    double m_lastInterfaceMs = 0;
    double m_lastInterfaceTotalMs = 0;
    int m_pauseListener = 0;
    engine::RoutineHandle m_capture = 0;
    engine::JobOwner m_owner;
};

/// The square of `area` a scene's picture shows (its middle, lifted toward the top, as the saved
/// scenes' thumbnails are cut, so the bottom bar stays out of it).
RectI squareAbove(const RectI& area);

/// Strips of one width, from the top down, as one picture; empty when one is missing.
Picture joinStrips(const std::vector<Picture>& strips);

/// Scales a picture down, keeping its shape, so that neither side passes `side` (a box filter:
/// each pixel the mean of the pixels it covers); a smaller picture comes back as it is.
Picture shrinkToFit(const Picture& picture, int side);

} // namespace bb::drafts
