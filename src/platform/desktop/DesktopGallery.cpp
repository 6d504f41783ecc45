#include "platform/desktop/DesktopGallery.h"

#include "platform/MediaFile.h"

namespace bb::platform {

Result<std::string> DesktopGallery::save(const std::vector<std::uint8_t>& bytes, const std::string& folder,
                                         const std::string& name, const std::string& extension) {
    const std::filesystem::path where = placeOf(folder);
    auto written = writeNewMediaFile(where, name, extension, bytes);
    if (!written) return written.error();
    m_log.add("gallery save " + folder + " " + written->filename().string() + " " + std::to_string(bytes.size()));
    return written->string();
}

std::string DesktopGallery::placeOf(const std::string& folder) const {
    const std::filesystem::path path(folder);
    return (path.is_absolute() ? path : m_pictures / path).lexically_normal().string();
}

} // namespace bb::platform
