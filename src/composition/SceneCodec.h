#pragma once
// The one mapping between a scene document and the scene record: the record's per-kind arrays
// in kind order (avatars, items, animals, effects, bubbles, letters), each object at its place in
// its kind's list, and the backdrop. Saving, loading, playback and the GIF export all go through
// it, so a scene is written and read the same way wherever it is.
#include "composition/SceneDocument.h"
#include "core/records/Records.h"

namespace bb::composition {

/// The record of `document`: arrays at the full lengths of its limits (20 avatars, 100 of each
/// item kind), positions truncated toward zero, no title and no thumbnail. Objects past a limit
/// are left out with a log line. The scale and rotation arrays are written (all of them, at the
/// same lengths) only when an object is sized or turned; otherwise they stay absent.
SSaveData toRecord(const SceneDocument& document);

/// A record read into a document.
struct ReadScene {
    SceneDocument document;
    /// The objects the record counts but whose arrays are too short to hold them.
    long long leftOut = 0;
};
/// The document of `record`, with `limits` for its stacking offsets. The record is never
/// trusted: a negative count is no object, and an object an array is too short for is left out
/// (one log line a kind). An avatar stored without a picture comes with none: whoever shows
/// the document decides what to do with it. Stored keys are kept as they are. Sizes and turns
/// the record lacks are 1 and 0; those it has are kept within 0.3 .. 3 and (-180, 180].
ReadScene fromRecord(const SSaveData& record, Limits limits = {});

} // namespace bb::composition
