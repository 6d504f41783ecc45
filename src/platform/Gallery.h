#pragma once
// The device's picture gallery: the permission to add to it, and saving a media file into it.
#include "base/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bb::platform {

class Gallery {
public:
    virtual ~Gallery() = default;
    /// True when the app may add pictures to the gallery.
    virtual bool permissionGranted() = 0;
    /// Asks the user for that permission; the answer shows in permissionGranted() later.
    virtual void requestPermission() = 0;
    /// Saves `bytes` as the image file `name` + `extension` (".png", ".gif") into `folder`: a
    /// folder path (relative ones lie in the gallery's own place), or an album name where the
    /// system keeps albums. A name already taken gets a suffix ("_1", "_2", …); nothing is ever
    /// overwritten. Returns where the file landed.
    virtual Result<std::string> save(const std::vector<std::uint8_t>& bytes, const std::string& folder,
                                     const std::string& name, const std::string& extension) = 0;
    /// Where save() puts files of `folder`, as the user finds it: the full path of the folder
    /// (relative ones made whole), so a message can name a place the user can open.
    virtual std::string placeOf(const std::string& folder) const = 0;
    /// True when the folders of placeOf can be shown to the user in the system's file manager,
    /// through the device's link opener with a "file://" link.
    virtual bool opensFolders() const { return false; }
};

} // namespace bb::platform
