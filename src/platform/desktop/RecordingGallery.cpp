/*
 * Stores pictures as new files under the data folder and logs each permission request and each
 * successful save.
 */
#include "platform/desktop/RecordingGallery.h"

#include "platform/MediaFile.h"

namespace bb::platform {

void RecordingGallery::requestPermission() { m_log.add("gallery request"); }

Result<std::string> RecordingGallery::save(const std::vector<std::uint8_t>& bytes, const std::string& folder,
                                           const std::string& name, const std::string& extension) {
    // An absolute folder is used as it is, outside the data folder.
    std::filesystem::path where = std::filesystem::path(folder).is_absolute() ? std::filesystem::path(folder)
                                                                             : m_dataDir / "Gallery" / folder;
    auto written = writeNewMediaFile(where, name, extension, bytes);
    if (!written) return written.error();
    // Logged after the write, so a failed save returns its error and adds no line.
    m_log.add("gallery save " + folder + " " + written->filename().string() + " " + std::to_string(bytes.size()));
    return written->string();
}

} // namespace bb::platform
