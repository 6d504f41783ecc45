#pragma once
// The desktop's backups: written into the user's documents folder ("BubbleBloom/Backups" in the
// XDG documents directory, else ~/Documents), restored from a file dropped on the window or picked
// in zenity's file chooser where zenity is installed. The chooser runs as its own process, read
// by a thread, so the window never waits for it.
#include "platform/BackupShelf.h"
#include "platform/EventLog.h"

#include <mutex>
#include <thread>

namespace bb::platform {

class DesktopBackupShelf final : public BackupShelf {
public:
    DesktopBackupShelf(EventLog& log, std::filesystem::path documents);
    ~DesktopBackupShelf() override;

    Result<std::filesystem::path> folder() override;
    Result<std::string> deliver(const std::filesystem::path& file) override;
    bool choose() override;
    std::vector<std::string> takeChosen() override;

private:
    EventLog& m_log;
    std::filesystem::path m_folder;
    std::mutex m_mutex;
    std::vector<std::string> m_chosen;  // guarded by m_mutex
    std::thread m_chooser;
    int m_chooserPid = 0;  // guarded by m_mutex; the zenity process while it is open
};

/// The off-screen stand-in: backups go to "Backups" in the data folder, each hand-over is logged
/// as "backup FILE" (FILE relative to the data folder), and choose() logs "choose-backup" and
/// picks the newest backup in that folder, as a person would pick the one just made. A script
/// hands any other file with `drop FILE`.
class RecordingBackupShelf final : public BackupShelf {
public:
    RecordingBackupShelf(EventLog& log, std::filesystem::path dataDir) : m_log(log), m_dataDir(std::move(dataDir)) {}

    Result<std::filesystem::path> folder() override;
    Result<std::string> deliver(const std::filesystem::path& file) override;
    bool choose() override;
    std::vector<std::string> takeChosen() override;

private:
    EventLog& m_log;
    std::filesystem::path m_dataDir;
    std::vector<std::string> m_chosen;
};

} // namespace bb::platform
