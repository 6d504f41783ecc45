#pragma once
// What the desktop's gallery and the recording gallery do alike when they save: write a new file
// in the gallery's folder, never over another, and log it.
#include "base/Result.h"
#include "platform/EventLog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bb::platform {

/// Writes `bytes` to the first free name for `name` + `extension` in `place` (where the gallery
/// keeps `folder`) and logs "gallery save FOLDER NAME BYTES" with the name as written. Returns
/// the path written.
Result<std::string> saveGalleryFile(EventLog& log, const std::string& place, const std::vector<std::uint8_t>& bytes,
                                    const std::string& folder, const std::string& name, const std::string& extension);

} // namespace bb::platform
