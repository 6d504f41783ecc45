#pragma once
// The user's Pictures and Documents folders on a Linux desktop: the XDG user directories when
// they are set, else ~/Pictures and ~/Documents.
#include <filesystem>
#include <string>

namespace bb::platform {

/// Reads XDG_PICTURES_DIR from `configHome`/user-dirs.dirs (the file xdg-user-dirs keeps) with
/// "$HOME" replaced by `home`. Falls back to `home`/Pictures when the file, the entry or a usable
/// (absolute) value is missing.
std::filesystem::path picturesFolderFrom(const std::filesystem::path& home, const std::filesystem::path& configHome);

/// The same for this user: HOME and XDG_CONFIG_HOME (default ~/.config) from the environment.
std::filesystem::path picturesFolder();

/// The same for another of the user's folders: `key` ("XDG_DOCUMENTS_DIR") in user-dirs.dirs,
/// else `home`/`fallbackName` ("Documents").
std::filesystem::path userFolderFrom(const std::filesystem::path& home, const std::filesystem::path& configHome,
                                     const std::string& key, const std::string& fallbackName);
/// The documents folder of this user (where backups go).
std::filesystem::path documentsFolder();

} // namespace bb::platform
