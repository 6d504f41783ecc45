#include "platform/MediaFile.h"

#include "base/Files.h"

namespace bb::platform {

namespace {

std::filesystem::path candidate(const std::filesystem::path& folder, const std::string& name,
                                const std::string& extension, int n) {
    return folder / (n == 0 ? name + extension : name + "_" + std::to_string(n) + extension);
}

constexpr int kMaxSuffix = 100000;

// True when an entry of this name exists (a link to nothing counts). An error while looking
// counts as taken too, so a folder we cannot read is never written over.
bool taken(const std::filesystem::path& path) {
    std::error_code ec;
    bool found = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    return found || (ec && ec != std::errc::no_such_file_or_directory);
}

} // namespace

std::filesystem::path freeMediaPath(const std::filesystem::path& folder, const std::string& name,
                                    const std::string& extension) {
    for (int n = 0; n <= kMaxSuffix; ++n)
        if (auto path = candidate(folder, name, extension, n); !taken(path)) return path;
    return {};
}

Result<std::filesystem::path> writeNewMediaFile(const std::filesystem::path& folder, const std::string& name,
                                                const std::string& extension, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) return Error{"cannot make the folder " + folder.string()};
    // The folder may be shared with other apps (the user's Pictures): a name found free can be
    // taken before the file lands, so the file is moved in without replacing, and a name taken
    // meanwhile is passed over like one taken before.
    for (int n = 0; n <= kMaxSuffix; ++n) {
        std::filesystem::path path = candidate(folder, name, extension, n);
        if (taken(path)) continue;
        auto written = files::writeNew(path, bytes);
        if (!written) return written.error();
        if (*written) return path;
    }
    return Error{"no free file name for " + name + extension + " in " + folder.string()};
}

} // namespace bb::platform
