#pragma once
// The two members of a scene record that the save/load window keeps itself: the child's title
// and the list's thumbnail (a Base64 PNG). The scene itself is the document's
// (composition/SceneCodec.h); the window and its list's loader reach these two only through here.
#include "core/records/Records.h"

namespace bb::storage {

inline OptString& titleOf(SSaveData& record) { return record.sSceneTitle; }
inline OptString& thumbnailTextOf(SSaveData& record) { return record.SSceneImage; }

} // namespace bb::storage
