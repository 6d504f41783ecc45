/*
 * Saves pictures under the user's pictures folder: placeOf() resolves the folder, leaving an
 * absolute one where it is, and save() passes both forms on, the resolved one for writing and the
 * requested one for the log.
 */
#include "platform/desktop/DesktopGallery.h"

#include "platform/desktop/GalleryFile.h"

namespace bb::platform {

Result<std::string> DesktopGallery::save(const std::vector<std::uint8_t>& bytes, const std::string& folder,
                                         const std::string& name, const std::string& extension) {
    return saveGalleryFile(m_log, placeOf(folder), bytes, folder, name, extension);
}

std::string DesktopGallery::placeOf(const std::string& folder) const {
    const std::filesystem::path path(folder);
    return (path.is_absolute() ? path : m_pictures / path).lexically_normal().string();
}

} // namespace bb::platform
