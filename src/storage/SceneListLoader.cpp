/*
 * Checks scene files on pool workers and hands the results back to the thread that owns the
 * loader. start fills a queue of numbers, topUp and finish post jobs from it, and each job puts
 * one ListedScene into the mutex-guarded shared list. pump and finish empty that list; m_inFlight
 * counts jobs posted whose results have not been collected yet, and is touched by the owner alone.
 * Both waits compare the list's size with that count, so a job that pushed no result would leave
 * them waiting for good.
 */
#include "storage/SceneListLoader.h"

#include "base/Base64.h"
#include "base/Png.h"
#include "core/records/RecordCodec.h"
#include "core/records/RecordFolder.h"
#include "core/records/RecordPictures.h"
#include "engine/PicturePipeline.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace bb {

// Each step returns early with its reason in `error`, and the title and thumbnail are filled in
// after the last check, so a refused file comes back with neither.
ListedScene checkSceneFile(const std::filesystem::path& dataDir, int number) {
    ListedScene out;
    out.number = number;
    try {
        RecordFolder folder(dataDir, "Scene");
        auto bytes = folder.read(number);
        if (!bytes) {
            out.error = bytes.error().message;
            return out;
        }
        auto record = decodeScene(*bytes);
        bytes = Error{""};  // the file's bytes go before the pictures are looked at
        if (!record) {
            out.error = record.error().message;
            return out;
        }
        if (auto ok = pictures::check(*record); !ok) {
            out.error = ok.error().message;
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
        // The pixels only prove that the picture decodes and give its size; what goes back is the
        // much smaller PNG.
        auto picture = png::decode(*png, pictures::kThumbnailSide, pictures::kThumbnailSide);
        if (!picture) {
            out.error = "thumbnail: " + picture.error().message;
            return out;
        }
        out.width = picture->width;
        out.height = picture->height;
        out.title = std::move(record->sSceneTitle);
        out.thumbnail = std::make_shared<const std::vector<std::uint8_t>>(std::move(*png));
    } catch (const std::exception& e) {
        // Running out of memory on one huge file makes that file unusable, nothing more.
        out = ListedScene{};
        // The reset above cleared the number too, and pump and finish sort by it.
        out.number = number;
        out.error = std::string("cannot be checked: ") + e.what();
    }
    return out;
}

struct SceneListLoader::Shared {
    std::mutex mutex;
    std::condition_variable finished;
    std::vector<ListedScene> done;
};

SceneListLoader::SceneListLoader(engine::PicturePipeline& pool, std::filesystem::path dataDir, bool headless)
    : m_pool(pool), m_dataDir(std::move(dataDir)), m_headless(headless), m_shared(std::make_shared<Shared>()) {}

SceneListLoader::~SceneListLoader() {
    // Jobs still queued hold the shared state, not this object; their results are dropped.
}

void SceneListLoader::start(std::vector<int> numbers) {
    std::vector<ListedScene> dropped;
    // Jobs of an earlier list are waited for and their results thrown away, so they cannot turn up
    // among the new numbers or upset the in-flight count.
    finish(dropped);
    m_numbers = std::move(numbers);
    m_next = 0;
    topUp();
}

void SceneListLoader::post(int number) {
    // The job gets its own copies of the pointer and the path, so it can still run after the
    // loader is gone.
    std::shared_ptr<Shared> shared = m_shared;
    std::filesystem::path dir = m_dataDir;
    m_pool.post([shared, dir, number] {
        ListedScene result = checkSceneFile(dir, number);
        {
            std::lock_guard lock(shared->mutex);
            shared->done.push_back(std::move(result));
        }
        shared->finished.notify_all();
    });
    ++m_inFlight;
}

void SceneListLoader::topUp() {
    // A few files per worker: enough to keep them busy, few enough that a picture the screen asks
    // for waits for one file at most.
    const std::size_t cap = static_cast<std::size_t>(std::max(1, m_pool.workerCount())) * 2;
    while (m_inFlight < cap && m_next < m_numbers.size()) post(m_numbers[m_next++]);
}

void SceneListLoader::pump(std::vector<ListedScene>& out) {
    if (m_inFlight == 0 && m_next >= m_numbers.size()) return;
    std::vector<ListedScene> got;
    {
        std::unique_lock lock(m_shared->mutex);
        // Without headless there is no wait: whatever is done by now is taken, possibly nothing,
        // in the order the workers finished.
        if (m_headless) m_shared->finished.wait(lock, [&] { return m_shared->done.size() >= m_inFlight; });
        got.swap(m_shared->done);
    }
    m_inFlight -= got.size();
    if (m_headless)
        std::sort(got.begin(), got.end(), [](const ListedScene& a, const ListedScene& b) { return a.number > b.number; });
    for (auto& g : got) out.push_back(std::move(g));
    topUp();
}

void SceneListLoader::finish(std::vector<ListedScene>& out) {
    // The rest is checked at once, every worker busy, and waited for.
    while (m_next < m_numbers.size()) post(m_numbers[m_next++]);
    if (m_inFlight == 0) return;
    std::vector<ListedScene> got;
    {
        std::unique_lock lock(m_shared->mutex);
        m_shared->finished.wait(lock, [&] { return m_shared->done.size() >= m_inFlight; });
        got.swap(m_shared->done);
    }
    m_inFlight = 0;
    std::sort(got.begin(), got.end(), [](const ListedScene& a, const ListedScene& b) { return a.number > b.number; });
    for (auto& g : got) out.push_back(std::move(g));
}

bool SceneListLoader::busy() const { return m_inFlight > 0 || m_next < m_numbers.size(); }

} // namespace bb
