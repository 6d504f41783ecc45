#pragma once
// The parents' backups in the browser: a backup is written into the page's memory (not the data
// folder, which the page keeps in IndexedDB) and handed to the browser as a download, then
// removed; a restore takes its file from the browser's file picker (pre.js's
// Module.bbChooseBackup), which copies the picked file into the page's memory.
#include "platform/BackupShelf.h"
#include "platform/EventLog.h"

namespace bb::platform::web {

class WebBackupShelf final : public BackupShelf {
public:
    explicit WebBackupShelf(EventLog& log) : m_log(log) {}

    /// A folder in the page's memory.
    Result<std::filesystem::path> folder() override;
    /// Downloads the file and removes it from memory; returns "Downloads/<name>".
    Result<std::string> deliver(const std::filesystem::path& file) override;
    /// Opens the browser's file picker (the frame after a tap still counts as the tap's gesture).
    bool choose() override;
    std::vector<std::string> takeChosen() override;

private:
    EventLog& m_log;
};

} // namespace bb::platform::web
