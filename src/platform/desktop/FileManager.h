#pragma once
// Shows a saved file to the user in the desktop's file manager: its folder opened by xdg-open,
// started as a process of its own with its arguments handed over as they are (no shell ever reads
// them), and given as a percent-encoded "file://" address, so no name of a file or folder can add
// an option or a command. The call returns at once; the process is reaped when it ends.
#include "base/Result.h"

#include <filesystem>
#include <string>

namespace bb::platform {

/// The "file://" address of `path`, every byte but unreserved letters, digits, "-._~/" written as
/// "%XX".
std::string fileAddress(const std::filesystem::path& path);

/// Opens the folder holding `file` in the file manager; fails when the opener cannot start.
Status showInFileManager(const std::filesystem::path& file);

} // namespace bb::platform
