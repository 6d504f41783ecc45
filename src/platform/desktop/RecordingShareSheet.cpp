/*
 * Records shares in the event log instead of opening a sheet. share() writes the picture to disk
 * before logging it, whereas shareFile() writes nothing and only logs which file was handed on.
 */
#include "platform/desktop/RecordingShareSheet.h"

#include "platform/MediaFile.h"

namespace bb::platform {

std::string oneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

std::string insideOf(const std::filesystem::path& folder, const std::string& path) {
    const auto relative = std::filesystem::path(path).lexically_relative(folder);
    // For the folder /data, "/data/Share/a.png" becomes "Share/a.png", while "/tmp/a.png" would
    // become "../tmp/a.png" and is therefore returned unchanged. The comparison is on the text of
    // the paths alone, without touching the disk.
    if (!path.empty() && !relative.empty() && *relative.begin() != "..") return relative.generic_string();
    return path;
}

Status RecordingShareSheet::shareFile(const SharedFile& file, const std::string& text) {
    // Either a path or bytes will do; a file given only as bytes is logged by its name.
    if (file.path.empty() && !file.bytes) return Error{"nothing to share"};
    m_log.add("share file " + insideOf(m_dataDir, file.path.empty() ? file.name : file.path) + " " + file.mimeType +
              " " + oneLine(text));
    return okStatus();
}

Status RecordingShareSheet::share(const std::vector<std::uint8_t>& png, const std::string& name,
                                  const std::string& text) {
    auto written = writeNewMediaFile(m_dataDir / "Share", name, ".png", png);
    if (!written) return written.error();
    m_log.add("share Share/" + written->filename().string() + " " + oneLine(text));
    return okStatus();
}

} // namespace bb::platform
