#pragma once
// The user's Pictures folder on a Linux desktop: the XDG user directory when it is set, else
// ~/Pictures.
#include <filesystem>
#include <string>

namespace bb::platform {

/// Reads XDG_PICTURES_DIR from `configHome`/user-dirs.dirs (the file xdg-user-dirs keeps) with
/// "$HOME" replaced by `home`. Falls back to `home`/Pictures when the file, the entry or a usable
/// (absolute) value is missing.
std::filesystem::path picturesFolderFrom(const std::filesystem::path& home, const std::filesystem::path& configHome);

/// The same for this user: HOME and XDG_CONFIG_HOME (default ~/.config) from the environment.
std::filesystem::path picturesFolder();

} // namespace bb::platform
