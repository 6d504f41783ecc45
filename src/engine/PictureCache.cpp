/*
 * Keeps one shared entry per key and turns its source into a texture on demand, within a memory
 * budget. The map holds weak pointers, so an entry lives only as long as somebody outside holds
 * it. use() and prefetch() stamp the entry with the current frame and submit a decode when it has
 * no texture; the completion only queues the picture. drain() then uploads a limited number of
 * queued pictures and drops the textures unused longest. It also sets the frame number that the
 * stamps and the eviction rely on, so it has to run once per frame.
 */
#include "engine/PictureCache.h"

#include "base/Log.h"
#include "base/Png.h"
#include "engine/AssetStore.h"
#include "engine/PictureShape.h"
#include "platform/Renderer.h"

#include <algorithm>
#include <cmath>

namespace bb::engine {

PictureEntry::~PictureEntry() = default;

PictureCache::PictureCache(Jobs& jobs) : m_jobs(jobs) {}

PictureCache::~PictureCache() = default;

// While an entry with this key lives, it is returned and the given source is ignored, so one key
// must stand for one picture. An expired slot is filled anew.
std::shared_ptr<PictureEntry> PictureCache::entry(const std::string& key, PictureSource source) {
    auto it = m_entries.find(key);
    if (it != m_entries.end())
        if (auto live = it->second.lock()) return live;
    std::shared_ptr<PictureEntry> made(new PictureEntry(key, std::move(source)));
    m_entries[key] = made;
    return made;
}

PictureSource decodingSource(PngSource source) {
    return [source = std::move(source)]() -> Result<Picture> {
        if (!source) return Error{"no picture source"};
        auto bytes = source();
        if (!bytes) return bytes.error();
        return AssetStore::decodePng(bytes->data(), bytes->size(), kMaxUserPictureSide, kMaxUserPictureSide);
    };
}

PictureSource decodingSource(std::vector<std::uint8_t> png) {
    // The bytes are shared with the task rather than copied each time the picture comes back.
    auto shared = std::make_shared<const std::vector<std::uint8_t>>(std::move(png));
    return [shared]() -> Result<Picture> {
        return AssetStore::decodePng(shared->data(), shared->size(), kMaxUserPictureSide, kMaxUserPictureSide);
    };
}

std::shared_ptr<PictureEntry> PictureCache::entryFromPng(const std::string& key, PngSource source) {
    return entry(key, decodingSource(std::move(source)));
}

std::shared_ptr<PictureEntry> PictureCache::entryFromPngBytes(const std::string& key, std::vector<std::uint8_t> png) {
    return entry(key, decodingSource(std::move(png)));
}

// The radius is a fraction of the shorter side, at most half of it. For example 0.25 gives the key
// suffix "#rounded/250" and, on a 200 by 80 picture, corners of 20 pixels. The base's source is
// copied, so the new entry decodes for itself and does not need the base to stay alive.
std::shared_ptr<PictureEntry> PictureCache::rounded(const PictureEntry& base, float radius) {
    // The key carries the radius in thousandths, so each shape of a picture is one picture.
    const long milli = std::lround(std::clamp(radius, 0.0f, 0.5f) * 1000.0f);
    PictureSource source;
    if (base.m_source)
        source = [make = base.m_source, fraction = static_cast<float>(milli) / 1000.0f]() -> Result<Picture> {
            auto picture = make();
            if (picture) roundCorners(*picture, fraction * static_cast<float>(std::min(picture->width, picture->height)));
            return picture;
        };
    return entry(base.m_key + "#rounded/" + std::to_string(milli), std::move(source));
}

void PictureCache::request(PictureEntry& entry) {
    // Nothing is submitted while a decode is under way, when the texture is there, or after a
    // failure. The error stays with the entry, so a broken picture is not decoded again every
    // frame.
    if (entry.m_request || entry.m_texture || !entry.m_error.empty()) return;
    if (!entry.m_source) {
        entry.m_error = "no picture source";
        return;
    }
    // Only the entry's own map slot holds a shared pointer to it; find it to keep a weak one.
    auto it = m_entries.find(entry.m_key);
    if (it == m_entries.end()) return;
    const std::uint64_t request = ++m_lastRequest;
    entry.m_request = request;
    m_inFlight[request] = it->second;
    // The entry's owner goes with it, so a completion that runs finds this cache (an engine
    // member, like the jobs) and holds the entry's request number, not the entry.
    m_jobs.submit(entry.m_owner, entry.m_source, [this, request](Result<Picture> picture) {
        m_arrived.push_back(Arrived{request, std::move(picture)});
    });
}

platform::Texture* PictureCache::use(PictureEntry& entry) {
    // The stamp is set even when there is no texture yet; the caller gets null until a later
    // drain() has uploaded the picture.
    entry.m_lastUsed = m_frame;
    if (!entry.m_texture) request(entry);
    return entry.m_texture.get();
}

void PictureCache::prefetch(PictureEntry& entry) {
    if (entry.m_lastUsed < m_frame) entry.m_lastUsed = m_frame;
    if (!entry.m_texture) request(entry);
}

void PictureCache::drain(std::int64_t frame) {
    // Set first, because the eviction at the end measures age against this frame.
    m_frame = frame;
    // Pictures whose entries went never arrive; they are no longer waited for.
    std::erase_if(m_inFlight, [](const auto& request) { return request.second.expired(); });
    // The limit spreads the uploads over frames; the rest stay queued in order of arrival.
    for (int n = 0; n < m_uploadsPerFrame && !m_arrived.empty(); ++n) {
        upload(m_arrived.front());
        m_arrived.pop_front();
    }
    evictOverBudget();
}

void PictureCache::upload(Arrived& done) {
    auto it = m_inFlight.find(done.request);
    if (it == m_inFlight.end()) return;
    auto entry = it->second.lock();
    m_inFlight.erase(it);
    // The result counts only if the entry still lives and still waits for this very request.
    if (!entry || entry->m_request != done.request) return;
    entry->m_request = 0;
    if (!done.picture) {
        entry->m_error = done.picture.error().message;
        log::warn("picture \"" + entry->m_key + "\" cannot be shown: " + entry->m_error);
        return;
    }
    const Picture& pic = *done.picture;
    // The size is recorded before the renderer is looked at, so it is known even when no texture
    // can be made.
    entry->m_width = pic.width;
    entry->m_height = pic.height;
    if (!m_renderer) return;
    entry->m_texture = m_renderer->createTexture(pic);
    if (!entry->m_texture) {
        entry->m_error = "the picture could not be uploaded";
        log::warn("picture \"" + entry->m_key + "\" cannot be shown: " + entry->m_error);
        return;
    }
    // Four bytes per pixel: 256 by 128 counts as 131072 bytes.
    entry->m_bytes = static_cast<std::size_t>(pic.width) * static_cast<std::size_t>(pic.height) * 4;
    ++m_uploads;
}

void PictureCache::evictOverBudget() {
    std::size_t total = 0;
    // One pass both removes the slots of dead entries and adds up the textures still held.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.expired()) {
            it = m_entries.erase(it);
            continue;
        }
        if (auto e = it->second.lock(); e && e->m_texture) total += e->m_bytes;
        ++it;
    }
    if (total <= m_budget) return;
    // What was drawn in the last frame stays, even past the budget: letting it go would only
    // bring it back at once.
    m_candidates.clear();
    for (auto& [key, weak] : m_entries) {
        auto e = weak.lock();
        // In frame 10, entries stamped 9 or 10 stay and those stamped 8 or earlier may go.
        if (e && e->m_texture && e->m_lastUsed < m_frame - 1) m_candidates.push_back(e.get());
    }
    std::sort(m_candidates.begin(), m_candidates.end(),
              [](const PictureEntry* a, const PictureEntry* b) { return a->m_lastUsed < b->m_lastUsed; });
    for (PictureEntry* e : m_candidates) {
        // Stops as soon as the total fits: with a budget of 100, a total of 150 and candidates of
        // 30, 40 and 20, the first two go and 80 remain.
        if (total <= m_budget) break;
        total -= e->m_bytes;
        // Only the texture goes; the entry keeps its source, so the next use() decodes the picture
        // again.
        e->m_texture.reset();
        e->m_bytes = 0;
        ++m_evictions;
    }
    m_candidates.clear();
}

std::size_t PictureCache::bytes() const {
    std::size_t total = 0;
    for (const auto& [key, weak] : m_entries)
        if (auto e = weak.lock(); e && e->m_texture) total += e->m_bytes;
    return total;
}

std::size_t PictureCache::residentCount() const {
    std::size_t n = 0;
    for (const auto& [key, weak] : m_entries)
        if (auto e = weak.lock(); e && e->m_texture) ++n;
    return n;
}

} // namespace bb::engine
