#pragma once
// The share sheet of off-screen runs: the screenshot goes to "Share/<name>.png" in the data
// folder and the call is logged as "share FILE TEXT" (FILE relative to the data folder, line
// breaks of the text written as "\n"); a saved file handed on is logged as
// "share file FILE TYPE TEXT" (FILE relative to the data folder when it lies inside it).
#include "platform/EventLog.h"
#include "platform/ShareSheet.h"

#include <filesystem>

namespace bb::platform {

class RecordingShareSheet final : public ShareSheet {
public:
    RecordingShareSheet(EventLog& log, std::filesystem::path dataDir) : m_log(log), m_dataDir(std::move(dataDir)) {}
    Status share(const std::vector<std::uint8_t>& png, const std::string& name, const std::string& text) override;
    Status shareFile(const SharedFile& file, const std::string& text) override;

private:
    EventLog& m_log;
    std::filesystem::path m_dataDir;
};

/// The text with its line breaks written as "\n", for one-line logs.
std::string oneLine(const std::string& text);

/// `path` relative to `folder` when it lies inside it, else as it is (for logs that repeat
/// whatever the data folder).
std::string insideOf(const std::filesystem::path& folder, const std::string& path);

} // namespace bb::platform
