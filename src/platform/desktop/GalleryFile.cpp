/*
 * Writes the file first and logs only when that worked. The log line and the result take the name
 * from the written path, since it can differ from the one asked for.
 */
#include "platform/desktop/GalleryFile.h"

#include "platform/MediaFile.h"

namespace bb::platform {

Result<std::string> saveGalleryFile(EventLog& log, const std::string& place, const std::vector<std::uint8_t>& bytes,
                                    const std::string& folder, const std::string& name, const std::string& extension) {
    auto written = writeNewMediaFile(place, name, extension, bytes);
    if (!written) return written.error();
    log.add("gallery save " + folder + " " + written->filename().string() + " " + std::to_string(bytes.size()));
    return written->string();
}

} // namespace bb::platform
