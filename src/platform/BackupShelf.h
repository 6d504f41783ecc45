#pragma once
// Where the parents' backups go and where a restore takes its file from: the device's side of
// backups. Making and reading the archive is not here (core/records/Backup.h); this only knows
// places and choosers.
//
// A chosen file arrives like a file dropped on the window, as input: InputFrame::droppedFiles of a
// later frame. So a drop, the desktop's file chooser, the browser's file picker and an off-screen
// script's `drop FILE` all reach the settings window the same way.
#include "base/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace bb::platform {

class BackupShelf {
public:
    virtual ~BackupShelf() = default;
    /// The folder a new backup is written into, made when missing (the user's documents folder
    /// "BubbleBloom/Backups" on the desktop). Fails when it cannot be made.
    virtual Result<std::filesystem::path> folder() = 0;
    /// Hands a finished backup over to the person: on the desktop it stays where it was written;
    /// the browser downloads it, a phone offers it to the share sheet. Returns where it went, as
    /// the message names it.
    virtual Result<std::string> deliver(const std::filesystem::path& file) = 0;
    /// Opens the device's file chooser for a backup, without waiting: what the person picks arrives
    /// as a dropped file. False when this device has no chooser (a drop is the only way then).
    virtual bool choose() = 0;
    /// The files chosen since the last call, for the frame's input.
    virtual std::vector<std::string> takeChosen() = 0;
};

} // namespace bb::platform
