#pragma once
// Pictures made off the interface thread, held as textures only while they are drawn.
//
// Each picture has a key (a string naming what it shows, such as "avatar/3") and a source: a
// function that makes the picture as a job on the engine's workers, for example read a record
// file, take its Base64 text and decode the PNG inside. Images bind to an entry; the first time
// one draws it the source is queued, and the texture arrives at the frame's fixed point (a
// bounded number of uploads a frame). Textures are counted in bytes; when the total passes the
// budget, the ones drawn least recently (and not in the last frame) are let go, and come back
// through their source when drawn again. An entry lives as long as an image holds it: the
// last image that lets go releases its texture.
#include "base/Picture.h"
#include "base/Result.h"
#include "engine/Jobs.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace bb::platform {
class Renderer;
class Texture;
} // namespace bb::platform

namespace bb::engine {

/// Makes a picture's PNG bytes; runs on a job worker, never on the interface thread, so it
/// must touch only files and what it captured.
using PngSource = std::function<Result<std::vector<std::uint8_t>>()>;
/// Makes the decoded picture itself (same rules as PngSource).
using PictureSource = std::function<Result<Picture>()>;

/// The default texture budget: what a phone can spare for pictures from user files.
inline constexpr std::size_t kDefaultTextureBudget = 256u * 1024u * 1024u;
/// The largest picture side accepted from a user file: a small file announcing a giant picture
/// is refused before its pixels are allocated.
inline constexpr int kMaxUserPictureSide = 4096;

/// A picture source that decodes what `source` makes (PNG bytes), at most kMaxUserPictureSide a side.
PictureSource decodingSource(PngSource source);
/// A picture source that decodes the given PNG bytes (kept, compressed, by the source).
PictureSource decodingSource(std::vector<std::uint8_t> png);

class PictureEntry {
public:
    ~PictureEntry();
    PictureEntry(const PictureEntry&) = delete;
    PictureEntry& operator=(const PictureEntry&) = delete;

    const std::string& key() const { return m_key; }
    /// True while the texture is uploaded.
    bool ready() const { return m_texture != nullptr; }
    /// Why the picture could not be made (empty while it is fine or still coming).
    const std::string& error() const { return m_error; }
    /// Pixel size, known once the picture was made the first time (0 before).
    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::shared_ptr<platform::Texture>& texture() const { return m_texture; }

private:
    friend class PictureCache;
    explicit PictureEntry(std::string key, PictureSource source) : m_key(std::move(key)), m_source(std::move(source)) {}

    std::string m_key;
    PictureSource m_source;
    std::shared_ptr<platform::Texture> m_texture;
    std::size_t m_bytes = 0;
    std::int64_t m_lastUsed = -1;
    std::uint64_t m_request = 0; // the request under way, 0 when none
    std::string m_error;
    int m_width = 0;
    int m_height = 0;
    // Nobody draws this picture once the entry goes: a decode still queued for it is skipped.
    JobOwner m_owner;
};

class PictureCache {
public:
    explicit PictureCache(Jobs& jobs);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    /// The renderer textures go to (null: pictures are made but never uploaded).
    void setRenderer(platform::Renderer* renderer) { m_renderer = renderer; }

    /// The live entry of `key`, or a new one made from `source` (the source of an entry that
    /// is still held wins: the same key must always mean the same picture).
    std::shared_ptr<PictureEntry> entry(const std::string& key, PictureSource source);
    std::shared_ptr<PictureEntry> entryFromPng(const std::string& key, PngSource source);
    /// A picture given as PNG bytes: only the compressed bytes are kept while it is not drawn.
    std::shared_ptr<PictureEntry> entryFromPngBytes(const std::string& key, std::vector<std::uint8_t> png);

    /// The picture of `base` with its corners rounded to `radius`, a fraction of its shorter
    /// side, cut once on the worker that makes it (its own entry, keyed after the base's, made
    /// from the base's source; the base itself is not asked for).
    std::shared_ptr<PictureEntry> rounded(const PictureEntry& base, float radius);

    /// Marks the entry as drawn this frame; returns its texture, or null while it is not there
    /// (it is then asked for, unless it failed).
    platform::Texture* use(PictureEntry& entry);
    /// Asks for the picture without drawing it (a frame about to be shown).
    void prefetch(PictureEntry& entry);

    /// Called once a frame by the engine, right after the jobs' delivery point and before
    /// drawing: uploads the pictures that arrived, in the order asked for (at most
    /// uploadsPerFrame(); the rest wait for the next frames), and lets go of textures over the
    /// budget. Off-screen the delivery point has waited for every picture asked for.
    void drain(std::int64_t frame);

    void setBudget(std::size_t bytes) { m_budget = bytes; }
    std::size_t budget() const { return m_budget; }
    void setUploadsPerFrame(int n) { m_uploadsPerFrame = n < 1 ? 1 : n; }
    int uploadsPerFrame() const { return m_uploadsPerFrame; }
    /// Bytes of the textures held now.
    std::size_t bytes() const;
    /// Entries with an uploaded texture.
    std::size_t residentCount() const;
    /// Pictures asked for and not yet uploaded.
    std::size_t pendingCount() const { return m_inFlight.size(); }
    /// Textures uploaded and let go so far (for tests and benchmarks).
    std::uint64_t uploads() const { return m_uploads; }
    std::uint64_t evictions() const { return m_evictions; }

private:
    /// A picture made, waiting for its upload.
    struct Arrived {
        std::uint64_t request;
        Result<Picture> picture;
    };
    void request(PictureEntry& entry);
    void upload(Arrived& arrived);
    void evictOverBudget();

    Jobs& m_jobs;
    platform::Renderer* m_renderer = nullptr;
    std::unordered_map<std::string, std::weak_ptr<PictureEntry>> m_entries;
    std::unordered_map<std::uint64_t, std::weak_ptr<PictureEntry>> m_inFlight;  // asked for, not uploaded
    std::deque<Arrived> m_arrived;                                               // in the order asked for
    std::vector<PictureEntry*> m_candidates;                                     // reused by the eviction
    std::uint64_t m_lastRequest = 0;
    std::size_t m_budget = kDefaultTextureBudget;
    int m_uploadsPerFrame = 8;
    std::int64_t m_frame = 0;
    std::uint64_t m_uploads = 0;
    std::uint64_t m_evictions = 0;
};

} // namespace bb::engine
