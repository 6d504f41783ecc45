#pragma once
// The record of the scene being edited: every object of the editor's six lists, in list order,
// with its code or picture, its position truncated toward zero, its stacking key and mirror flag,
// and the backdrop. The arrays have their full lengths (20 avatars, 100 of each item kind).
#include "core/records/Records.h"

namespace bb {

class SceneModel;

/// Fills `record` (cleared first: counts 0, entries empty, no title, no thumbnail) from the scene.
void FillRecord(SSaveData& record, const SceneModel& scene);

} // namespace bb
