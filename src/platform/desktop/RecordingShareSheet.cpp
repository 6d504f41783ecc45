/*
 * Stands in for sharing by writing the screenshot to a file and logging its name with the text on
 * one line.
 */
#include "platform/desktop/RecordingShareSheet.h"

#include "platform/MediaFile.h"

namespace bb::platform {

std::string oneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Only "\n" is replaced; backslashes already in the text stay as they are.
        if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

Status RecordingShareSheet::share(const std::vector<std::uint8_t>& png, const std::string& name,
                                  const std::string& text) {
    auto written = writeNewMediaFile(m_dataDir / "Share", name, ".png", png);
    if (!written) return written.error();
    // Reached only when the file was stored.
    m_log.add("share Share/" + written->filename().string() + " " + oneLine(text));
    return okStatus();
}

} // namespace bb::platform
