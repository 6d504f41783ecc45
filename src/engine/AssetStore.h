#pragma once
// The packaged asset tree, addressed by extension-less paths:
//   picture "P"          -> P.png, or Images/P.png when P.png is not there
//   data "P"             -> P.json
//   sound "P"            -> P.ogg or P.wav
//   frame animation "P"  -> folder P (or Images/P, ImagesAni/P) with anim.json {"fps", "loop"} and 0.png, 1.png, …
// Textures are cached by name and released when nothing uses them. The decode functions are
// safe to call from the screen loader's worker thread; everything that touches the renderer is
// main-thread only.
#include "base/Picture.h"
#include "base/Result.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bb::platform {
class Renderer;
class Texture;
} // namespace bb::platform

namespace bb::engine {

struct FrameSet {
    float fps = 12;
    bool loop = true;
    std::vector<std::string> frames; // picture names, in order
};

class AssetStore {
public:
    explicit AssetStore(std::filesystem::path root);
    const std::filesystem::path& root() const { return m_root; }
    /// The renderer textures are uploaded to (null: pictures decode but nothing uploads).
    void setRenderer(platform::Renderer* renderer) { m_renderer = renderer; }

    // Resolution (thread-safe). Each returns the file, or nothing when the asset is missing.
    std::optional<std::filesystem::path> picturePath(std::string_view name) const;
    std::optional<std::filesystem::path> dataPath(std::string_view name) const;
    std::optional<std::filesystem::path> soundPath(std::string_view name) const;
    std::optional<std::filesystem::path> frameSetFolder(std::string_view name) const;
    /// True when a picture, data file, sound or frame set of that name exists.
    bool exists(std::string_view name) const;
    bool pictureExists(std::string_view name) const { return picturePath(name).has_value() || hasRegistered(name); }
    /// Picture names (without extension) directly in a folder, sorted; the Images/ fallback applies.
    std::vector<std::string> listPictures(std::string_view folder) const;

    // Loading (thread-safe).
    Result<Picture> decodePicture(std::string_view name) const;
    Result<nlohmann::json> readJson(std::string_view name) const;
    Result<FrameSet> frameSet(std::string_view name) const;

    // Textures (main thread).
    /// The texture of a picture, decoded and uploaded on first use; null (and one log line)
    /// when the picture is missing or does not decode.
    std::shared_ptr<platform::Texture> texture(std::string_view name);
    /// Uploads a picture decoded elsewhere (the screen loader's worker) under its name; returns
    /// its texture (also when it was uploaded already), null when it cannot be made.
    std::shared_ptr<platform::Texture> adopt(const std::string& name, const Picture& picture);
    /// png::decode into a buffer made in its size class (base/PixelSizeClass.h): the pictures
    /// of one screen after another, decoded, uploaded and dropped, then leave no pieces between
    /// the app's lasting objects that the next ones do not fit. Any thread.
    static Result<Picture> decodePng(const std::uint8_t* data, std::size_t size, int maxWidth, int maxHeight);
    /// Registers a picture made at run time under a name, as if it were in the tree.
    void registerPicture(const std::string& name, Picture picture);
    bool isCached(std::string_view name) const;
    std::size_t cachedCount() const;
    /// Drops cached textures that nothing outside the store holds any more.
    std::size_t releaseUnused();

private:
    bool hasRegistered(std::string_view name) const;
    std::optional<std::filesystem::path> firstExisting(std::string_view name, std::initializer_list<const char*> exts,
                                                       bool imagesFallback) const;

    std::filesystem::path m_root;
    platform::Renderer* m_renderer = nullptr;
    mutable std::mutex m_mutex; // guards m_registered and m_missingLogged
    std::map<std::string, Picture, std::less<>> m_registered;
    mutable std::set<std::string, std::less<>> m_missingLogged;
    std::map<std::string, std::shared_ptr<platform::Texture>, std::less<>> m_textures;
};

} // namespace bb::engine
