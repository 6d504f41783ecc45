/*
 * Keeps a gallery inside the data folder and logs requests and successful saves. save() writes to
 * the path placeOf() gives, so the place named to the user and the place written to agree.
 */
#include "platform/desktop/RecordingGallery.h"

#include "platform/desktop/GalleryFile.h"

namespace bb::platform {

void RecordingGallery::requestPermission() { m_log.add("gallery request"); }

Result<std::string> RecordingGallery::save(const std::vector<std::uint8_t>& bytes, const std::string& folder,
                                           const std::string& name, const std::string& extension) {
    return saveGalleryFile(m_log, placeOf(folder), bytes, folder, name, extension);
}

std::string RecordingGallery::placeOf(const std::string& folder) const {
    const std::filesystem::path path(folder);
    std::filesystem::path place = path.is_absolute() ? path : m_dataDir / "Gallery" / path;
    // A data folder given relative to where the run started still names a whole path.
    std::error_code ec;
    // The error-code form does not throw when the current folder cannot be read; the path then
    // simply stays relative.
    if (auto whole = std::filesystem::absolute(place, ec); !ec) place = whole;
    return place.lexically_normal().string();
}

} // namespace bb::platform
