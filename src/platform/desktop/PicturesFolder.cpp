/*
 * Finds the user's folders from user-dirs.dirs. The environment is read in one helper, while
 * userFolderFrom() gets its paths as arguments and so gives the same answer for the same file
 * whatever the environment holds. Nothing here creates a folder or checks that it exists.
 */
#include "platform/desktop/PicturesFolder.h"

#include "base/Files.h"

#include <cstdlib>
#include <sstream>

namespace bb::platform {

std::filesystem::path picturesFolderFrom(const std::filesystem::path& home, const std::filesystem::path& configHome) {
    return userFolderFrom(home, configHome, "XDG_PICTURES_DIR", "Pictures");
}

std::filesystem::path userFolderFrom(const std::filesystem::path& home, const std::filesystem::path& configHome,
                                     const std::string& name, const std::string& fallbackName) {
    const std::filesystem::path fallback = home / fallbackName;
    // The file is a few lines; anything large is not what xdg-user-dirs writes.
    auto text = files::readText(configHome / "user-dirs.dirs", 64 * 1024);
    if (!text) return fallback;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        // The "=" belongs to the key, so a longer name starting the same way does not match;
        // commented-out lines fail too, as "#" comes first.
        const std::string key = name + "=";
        auto at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
        std::string value = line.substr(at + key.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == '\t')) value.pop_back();
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // The format allows only "$HOME/…" or an absolute path.
        if (value.rfind("$HOME", 0) == 0) {
            // "$HOME/Pictures" leaves "/Pictures" here. Its leading slashes must go, because
            // joining an absolute path to `home` would drop `home` altogether. A bare "$HOME"
            // gives the home folder itself.
            std::string rest = value.substr(5);
            while (!rest.empty() && rest.front() == '/') rest.erase(rest.begin());
            return rest.empty() ? home : home / rest;
        }
        if (!value.empty() && value.front() == '/') return value;
        // The first matching entry decides: when its value is unusable, later ones are not looked
        // at.
        return fallback;
    }
    return fallback;
}

namespace {

std::filesystem::path userFolder(const std::string& key, const std::string& fallbackName) {
    const char* home = std::getenv("HOME");
    std::filesystem::path homePath = home && *home ? home : ".";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like an unset one, and ".config" under the home folder
    // is used.
    std::filesystem::path configPath = config && *config == '/' ? std::filesystem::path(config) : homePath / ".config";
    return userFolderFrom(homePath, configPath, key, fallbackName);
}

} // namespace

std::filesystem::path picturesFolder() { return userFolder("XDG_PICTURES_DIR", "Pictures"); }

std::filesystem::path documentsFolder() { return userFolder("XDG_DOCUMENTS_DIR", "Documents"); }

} // namespace bb::platform
