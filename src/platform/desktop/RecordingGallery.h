#pragma once
// The gallery of off-screen runs and of builds for devices this desktop is not (Android, iOS):
// files go into the data folder ("Gallery/<folder>", or the folder itself when it is absolute)
// and every call is one line of the event log. The permission can be set refused, so the app's
// refusal path can be driven; asking again does not change the answer.
#include "platform/EventLog.h"
#include "platform/Gallery.h"

#include <filesystem>

namespace bb::platform {

class RecordingGallery final : public Gallery {
public:
    RecordingGallery(EventLog& log, std::filesystem::path dataDir, bool refused)
        : m_log(log), m_dataDir(std::move(dataDir)), m_granted(!refused) {}

    bool permissionGranted() override { return m_granted; }
    /// Logs "gallery request".
    void requestPermission() override;
    /// Logs "gallery save FOLDER NAME BYTES" with the file name as written.
    Result<std::string> save(const std::vector<std::uint8_t>& bytes, const std::string& folder, const std::string& name,
                             const std::string& extension) override;
    std::string placeOf(const std::string& folder) const override;
    /// As the desktop's: a folder opened off-screen is one "url file://…" line of the log.
    bool opensFolders() const override { return true; }

    void setGranted(bool granted) { m_granted = granted; }

private:
    EventLog& m_log;
    std::filesystem::path m_dataDir;
    bool m_granted;
};

} // namespace bb::platform
