/*
 * Finds a free name by trying numbered suffixes, then writes the bytes there; an empty path
 * carries a failed search to the writer, which turns it into an Error.
 */
#include "platform/MediaFile.h"

#include "base/Files.h"

namespace bb::platform {

std::filesystem::path freeMediaPath(const std::filesystem::path& folder, const std::string& name,
                                    const std::string& extension) {
    std::error_code ec;
    std::filesystem::path path = folder / (name + extension);
    // With "a.png" and "a_1.png" present the result is "a_2.png"; the last suffix tried is
    // "_100000", after which the path comes back empty.
    for (int n = 1; std::filesystem::exists(path, ec) || ec; ++n) {
        // An error while looking counts as taken, so a folder we cannot read is never written over.
        if (n > 100000) return {};
        ec.clear();
        path = folder / (name + "_" + std::to_string(n) + extension);
    }
    return path;
}

Result<std::filesystem::path> writeNewMediaFile(const std::filesystem::path& folder, const std::string& name,
                                                const std::string& extension, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Whether a directory stands here now decides, not the error from creating it, which this call
    // overwrites.
    if (!std::filesystem::is_directory(folder, ec)) return Error{"cannot make the folder " + folder.string()};
    std::filesystem::path path = freeMediaPath(folder, name, extension);
    if (path.empty()) return Error{"no free file name for " + name + extension + " in " + folder.string()};
    auto written = files::writeAtomic(path, bytes);
    if (!written) return written.error();
    return path;
}

} // namespace bb::platform
