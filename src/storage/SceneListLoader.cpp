#include "storage/SceneListLoader.h"

#include "base/Base64.h"
#include "base/Png.h"
#include "core/records/RecordPictures.h"
#include "core/records/RecordStore.h"
#include "engine/PicturePipeline.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace bb::storage {

ListedScene checkSceneFile(const std::filesystem::path& dataDir, int number, std::vector<std::uint8_t>& buffer) {
    ListedScene out;
    out.number = number;
    try {
        // The whole record is decoded: that is how the record layer proves a file sound (every
        // member, type and length). Of it the list keeps the title and the thumbnail only.
        auto record = RecordStore<SSaveData>(dataDir).readUsable(number, buffer);
        if (!record) {
            out.error = record.error().message;
            return out;
        }
        if (!record->SSceneImage) {
            out.error = "the scene has no thumbnail";
            return out;
        }
        auto png = base64::decode(*record->SSceneImage);
        if (!png) {
            out.error = "thumbnail: " + png.error().message;
            return out;
        }
        // The thumbnail's header is checked here; its pixels are decoded only for the rows that
        // show it, so listing a thousand scenes does not decode a thousand pictures twice. A
        // thumbnail that is damaged past its header leaves its row without a picture: the scene
        // itself is sound and stays in the list.
        auto size = png::readSize(*png);
        if (!size) {
            out.error = "thumbnail: " + size.error().message;
            return out;
        }
        if (auto fits = png::checkSize(*size, pictures::kThumbnailSide, pictures::kThumbnailSide); !fits) {
            out.error = "thumbnail: " + fits.error().message;
            return out;
        }
        out.width = size->width;
        out.height = size->height;
        out.title = std::move(record->sSceneTitle);
        out.thumbnail = std::make_shared<const std::vector<std::uint8_t>>(std::move(*png));
    } catch (const std::exception& e) {
        // Running out of memory on one huge file makes that file unusable, nothing more.
        out = ListedScene{};
        out.number = number;
        out.error = std::string("cannot be checked: ") + e.what();
    }
    return out;
}

struct SceneListLoader::Shared {
    std::filesystem::path dataDir;
    std::mutex mutex;
    std::condition_variable finished;
    /// Files no worker has begun, in the order to check them.
    std::deque<int> pending;
    /// Checked and not yet handed over.
    std::unordered_map<int, ListedScene> done;
    std::atomic<bool> cancelled{false};

    /// Checks the next file, if any is left; false when none was.
    bool checkNext() {
        int number;
        {
            std::lock_guard lock(mutex);
            if (cancelled || pending.empty()) return false;
            number = pending.front();
            pending.pop_front();
        }
        // One buffer per thread: a folder of large scenes costs a buffer per worker, not per file.
        thread_local std::vector<std::uint8_t> buffer;
        ListedScene result = checkSceneFile(dataDir, number, buffer);
        // A huge file's bytes are not kept past their check.
        if (buffer.capacity() > (8u << 20)) std::vector<std::uint8_t>().swap(buffer);
        {
            std::lock_guard lock(mutex);
            done.emplace(number, std::move(result));
        }
        finished.notify_all();
        return true;
    }
};

SceneListLoader::SceneListLoader(engine::PicturePipeline& pool, std::filesystem::path dataDir, bool headless)
    : m_pool(pool), m_dataDir(std::move(dataDir)), m_headless(headless) {}

SceneListLoader::~SceneListLoader() {
    if (m_shared) m_shared->cancelled = true;
}

void SceneListLoader::start(std::vector<int> numbers) {
    if (m_shared) m_shared->cancelled = true;
    m_shared = std::make_shared<Shared>();
    m_shared->dataDir = m_dataDir;
    m_shared->pending.assign(numbers.begin(), numbers.end());
    m_toHand = std::move(numbers);
    // One job per file; each takes whichever file is first in line when it runs, so the order can
    // still change after the jobs are queued.
    for (std::size_t i = 0; i < m_toHand.size(); ++i) {
        std::shared_ptr<Shared> shared = m_shared;
        m_pool.post([shared] { shared->checkNext(); });
    }
}

void SceneListLoader::prefer(const std::vector<int>& numbers) {
    if (!m_shared || m_toHand.empty()) return;
    const std::unordered_set<int> wanted(numbers.begin(), numbers.end());
    auto front = [&](auto& list) {
        std::stable_partition(list.begin(), list.end(), [&](int n) { return wanted.count(n) > 0; });
        // Within the front, the order asked for.
        const auto end = std::find_if(list.begin(), list.end(), [&](int n) { return wanted.count(n) == 0; });
        std::vector<int> head;
        for (int n : numbers)
            if (std::find(list.begin(), end, n) != end) head.push_back(n);
        std::copy(head.begin(), head.end(), list.begin());
    };
    front(m_toHand);
    std::lock_guard lock(m_shared->mutex);
    front(m_shared->pending);
}

void SceneListLoader::pump(std::vector<ListedScene>& out) {
    if (m_toHand.empty()) return;
    std::unique_lock lock(m_shared->mutex);
    if (m_headless) {
        const std::size_t n = std::min(m_headlessBatch, m_toHand.size());
        m_headlessBatch *= 2;
        auto ready = [&] {
            return std::all_of(m_toHand.begin(), m_toHand.begin() + static_cast<std::ptrdiff_t>(n),
                               [&](int k) { return m_shared->done.count(k) > 0; });
        };
        // Rather than wait idle, this thread checks files beside the workers until the batch is in.
        while (!ready()) {
            lock.unlock();
            const bool more = m_shared->checkNext();
            lock.lock();
            if (!more) break;
        }
        m_shared->finished.wait(lock, ready);
        handOver(out, n);
        return;
    }
    if (m_shared->done.empty()) return;
    std::erase_if(m_toHand, [&](int k) {
        auto it = m_shared->done.find(k);
        if (it == m_shared->done.end()) return false;
        out.push_back(std::move(it->second));
        m_shared->done.erase(it);
        return true;
    });
}

void SceneListLoader::finish(std::vector<ListedScene>& out) {
    if (m_toHand.empty()) return;
    // The workers go on; this thread checks files beside them rather than wait idle.
    while (m_shared->checkNext()) {
    }
    std::unique_lock lock(m_shared->mutex);
    m_shared->finished.wait(lock, [&] { return m_shared->done.size() >= m_toHand.size(); });
    handOver(out, m_toHand.size());
}

void SceneListLoader::handOver(std::vector<ListedScene>& out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        auto it = m_shared->done.find(m_toHand[i]);
        out.push_back(std::move(it->second));
        m_shared->done.erase(it);
    }
    m_toHand.erase(m_toHand.begin(), m_toHand.begin() + static_cast<std::ptrdiff_t>(n));
}

} // namespace bb::storage
