/*
 * Finds assets by name under one root folder and turns them into pictures, JSON, frame lists and
 * textures. File lookups go through firstExisting() or frameSetFolder(), which check the name with
 * safeName() before they build a path. texture() takes its pixels from decodePicture(), where a
 * registered picture comes before a file, and keeps the result in m_textures. m_mutex guards
 * m_registered and m_missingLogged; m_textures is read and changed without it, so calls that touch
 * that cache must not overlap across threads.
 */
#include "engine/AssetStore.h"

#include "base/Files.h"
#include "base/Log.h"
#include "base/PixelSizeClass.h"
#include "base/Png.h"
#include "platform/Renderer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

namespace bb::engine {

namespace fs = std::filesystem;

AssetStore::AssetStore(fs::path root) : m_root(std::move(root)) {}

// The error_code overload doesn't throw on a file system error, so a path that can't be checked
// counts as missing.
static bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

static bool isDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// Asset names come from layouts and data files; a name that climbs out of the tree is refused.
static bool safeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    // Whole segments are compared: "a/../b" is refused, while "a..b" passes.
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        if (slash == std::string_view::npos) slash = name.size();
        if (name.substr(start, slash - start) == "..") return false;
        start = slash + 1;
    }
    return true;
}

// Extensions are tried in the order given, and the root is searched for all of them before Images
// is. The extension is appended as text, so a dot in the name stays: "a.b" becomes "a.b.png".
std::optional<fs::path> AssetStore::firstExisting(std::string_view name, std::initializer_list<const char*> exts,
                                                  bool imagesFallback) const {
    if (!safeName(name)) return std::nullopt;
    std::string base(name);
    for (const char* ext : exts) {
        fs::path p = m_root / (base + ext);
        if (isFile(p)) return p;
    }
    if (imagesFallback) {
        for (const char* ext : exts) {
            fs::path p = m_root / "Images" / (base + ext);
            if (isFile(p)) return p;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> AssetStore::picturePath(std::string_view name) const {
    return firstExisting(name, {".png"}, true);
}

std::optional<fs::path> AssetStore::dataPath(std::string_view name) const {
    return firstExisting(name, {".json"}, false);
}

std::optional<fs::path> AssetStore::soundPath(std::string_view name) const {
    // With both files present, the .ogg wins.
    return firstExisting(name, {".ogg", ".wav"}, false);
}

std::optional<fs::path> AssetStore::frameSetFolder(std::string_view name) const {
    if (!safeName(name)) return std::nullopt;
    for (const char* prefix : {"", "Images/", "ImagesAni/"}) {
        fs::path dir = m_root / (std::string(prefix) + std::string(name));
        // The anim.json makes a folder a frame set; a folder of numbered pictures without it is
        // passed over.
        if (isFile(dir / "anim.json")) return dir;
    }
    return std::nullopt;
}

bool AssetStore::exists(std::string_view name) const {
    return pictureExists(name) || dataPath(name) || soundPath(name) || frameSetFolder(name);
}

std::vector<std::string> AssetStore::listPictures(std::string_view folder) const {
    std::vector<std::string> out;
    if (!folder.empty() && !safeName(folder)) return out;
    // Images is looked at only when the first folder gives no picture, so the two lists are never
    // merged. An empty folder name lists the root itself.
    for (fs::path dir : {m_root / std::string(folder), m_root / "Images" / std::string(folder)}) {
        if (!isDir(dir)) continue;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            if (entry.is_regular_file(ec) && entry.path().extension() == ".png")
                out.push_back(entry.path().stem().string());
        }
        if (!out.empty()) break;
    }
    // Directory iteration has no specified order; sorting gives callers the same list each time.
    std::sort(out.begin(), out.end());
    return out;
}

bool AssetStore::hasRegistered(std::string_view name) const {
    std::lock_guard lock(m_mutex);
    return m_registered.find(name) != m_registered.end();
}

Result<Picture> AssetStore::decodePng(const std::uint8_t* data, std::size_t size, int maxWidth, int maxHeight) {
    std::vector<std::uint8_t> storage;
    // The size in the header lets the pixel buffer be reserved in its size class before decoding:
    // 1024 by 1024 needs 1024 * 1024 * 4 = 4194304 bytes. When the size can't be read or passes
    // the limits, nothing is reserved and png::decode gives the result.
    auto announced = png::readSize(data, size);
    if (announced && announced->width <= maxWidth && announced->height <= maxHeight) {
        const std::size_t bytes = static_cast<std::size_t>(announced->width) * announced->height * 4;
        if (bytes >= kPixelClassFrom) storage.reserve(pixelSizeClass(bytes));
    }
    return png::decode(data, size, maxWidth, maxHeight, std::move(storage));
}

Result<Picture> AssetStore::decodePicture(std::string_view name) const {
    {
        // The lock ends with this block, so the disk read and the decode don't hold it. A
        // registered picture is copied out while the lock is still held.
        std::lock_guard lock(m_mutex);
        auto it = m_registered.find(name);
        if (it != m_registered.end()) return it->second;
    }
    auto path = picturePath(name);
    if (!path) return Error{"picture \"" + std::string(name) + "\" not found"};
    // The file's bytes are dropped after the decode as its pixels are after the upload, so
    // they come in size classes too (one more byte than the file, as the read wants).
    files::Bytes bytes;
    std::error_code ec;
    const std::uintmax_t fileSize = fs::file_size(*path, ec);
    // A file of unknown size, or of 2 GiB and more, gets no reserve here; readInto() still runs
    // and its error is passed on.
    if (!ec && fileSize + 1 >= kPixelClassFrom && fileSize < (std::uintmax_t{1} << 31))
        bytes.reserve(pixelSizeClass(static_cast<std::size_t>(fileSize) + 1));
    if (auto read = files::readInto(*path, bytes); !read) return read.error();
    auto pic = decodePng(bytes.data(), bytes.size(), png::kMaxSide, png::kMaxSide);
    if (!pic) return Error{"picture \"" + std::string(name) + "\": " + pic.error().message};
    return pic;
}

Result<nlohmann::json> AssetStore::readJson(std::string_view name) const {
    auto path = dataPath(name);
    if (!path) return Error{"data \"" + std::string(name) + "\" not found"};
    auto text = files::readText(*path);
    if (!text) return text.error();
    try {
        // The parser throws on malformed text; the catch turns that into an Error, like the other
        // failures here.
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        return Error{"data \"" + std::string(name) + "\" is not valid JSON: " + e.what()};
    }
}

Result<FrameSet> AssetStore::frameSet(std::string_view name) const {
    auto dir = frameSetFolder(name);
    if (!dir) return Error{"frame animation \"" + std::string(name) + "\" not found"};
    auto text = files::readText(*dir / "anim.json");
    if (!text) return text.error();
    FrameSet set;
    try {
        auto j = nlohmann::json::parse(*text);
        // Both keys are optional: one that is missing or of the wrong type leaves the FrameSet
        // default in place.
        if (j.contains("fps") && j["fps"].is_number()) set.fps = j["fps"].get<float>();
        if (j.contains("loop") && j["loop"].is_boolean()) set.loop = j["loop"].get<bool>();
    } catch (const nlohmann::json::exception& e) {
        return Error{"frame animation \"" + std::string(name) + "\": " + e.what()};
    }
    // Written as a negation so that NaN falls back to 12 along with zero and negative rates.
    if (!(set.fps > 0)) set.fps = 12;
    // Frames are 0.png, 1.png, … without gaps; the picture names are relative to the tree.
    fs::path rel = fs::relative(*dir, m_root);
    // The first gap ends the set: with 0.png, 1.png and 3.png on disk, only two frames are listed.
    for (int i = 0;; ++i) {
        if (!isFile(*dir / (std::to_string(i) + ".png"))) break;
        set.frames.push_back((rel / std::to_string(i)).generic_string());
    }
    if (set.frames.empty()) return Error{"frame animation \"" + std::string(name) + "\" has no frames"};
    return set;
}

// A failure isn't cached, so each later call tries the decode again, but its warning is logged
// once per name until registerPicture() clears the mark.
std::shared_ptr<platform::Texture> AssetStore::texture(std::string_view name) {
    auto it = m_textures.find(name);
    if (it != m_textures.end()) return it->second;
    if (!m_renderer) return nullptr;
    auto pic = decodePicture(name);
    if (!pic) {
        std::lock_guard lock(m_mutex);
        if (m_missingLogged.insert(std::string(name)).second) log::warn("missing asset: " + pic.error().message);
        return nullptr;
    }
    auto tex = m_renderer->createTexture(*pic);
    if (tex) m_textures.emplace(std::string(name), tex);
    return tex;
}

std::shared_ptr<platform::Texture> AssetStore::adopt(const std::string& name, const Picture& picture) {
    if (!m_renderer) return nullptr;
    // A name already cached gives back its existing texture and `picture` is ignored; new pixels
    // need another name or the old entry dropped first.
    if (auto it = m_textures.find(name); it != m_textures.end()) return it->second;
    auto tex = m_renderer->createTexture(picture);
    if (tex) m_textures.emplace(name, tex);
    return tex;
}

void AssetStore::registerPicture(const std::string& name, Picture picture) {
    {
        std::lock_guard lock(m_mutex);
        m_registered[name] = std::move(picture);
        m_missingLogged.erase(name);
    }
    // The cached texture still has the old pixels; dropping it makes the next texture() call build
    // one from the new picture. Whoever holds the old pointer keeps the old texture.
    m_textures.erase(name);
}

bool AssetStore::isCached(std::string_view name) const { return m_textures.find(name) != m_textures.end(); }

std::size_t AssetStore::cachedCount() const { return m_textures.size(); }

std::size_t AssetStore::releaseUnused() {
    std::size_t released = 0;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of one means only m_textures holds the texture. erase() returns the next entry,
        // so the iterator is advanced by hand only in the other branch.
        if (it->second.use_count() == 1) {
            it = m_textures.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    return released;
}

} // namespace bb::engine
