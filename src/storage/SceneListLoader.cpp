#include "storage/SceneListLoader.h"

#include "base/Base64.h"
#include "base/Png.h"
#include "core/records/RecordPictures.h"
#include "core/records/RecordStore.h"

#include <algorithm>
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

namespace {

// The check as a job runs it. One buffer per thread: a folder of large scenes costs a buffer per
// worker, not per file.
ListedScene checkOnThisThread(const std::filesystem::path& dataDir, int number) {
    thread_local std::vector<std::uint8_t> buffer;
    ListedScene result = checkSceneFile(dataDir, number, buffer);
    // A huge file's bytes are not kept past their check.
    if (buffer.capacity() > (8u << 20)) std::vector<std::uint8_t>().swap(buffer);
    return result;
}

} // namespace

SceneListLoader::SceneListLoader(engine::Jobs& jobs, std::filesystem::path dataDir, bool headless)
    : m_jobs(jobs), m_dataDir(std::move(dataDir)), m_headless(headless) {}

SceneListLoader::~SceneListLoader() = default;

void SceneListLoader::start(std::vector<int> numbers) {
    m_owner.renew();
    m_checks.clear();
    m_done.clear();
    m_toHand = std::move(numbers);
    for (int number : m_toHand)
        m_checks[number] = m_jobs.submit(
            m_owner, [dir = m_dataDir, number] { return checkOnThisThread(dir, number); },
            [this, number](Result<ListedScene> checked) {
                // A file this thread checked itself meanwhile is already handed over.
                if (!m_checks.count(number)) return;
                if (!checked) {
                    ListedScene failed;
                    failed.number = number;
                    failed.error = checked.error().message;
                    checked = std::move(failed);
                }
                m_done.insert_or_assign(number, std::move(*checked));
            },
            engine::Lane::Background);
}

std::vector<engine::JobId> SceneListLoader::checksOf(std::vector<int>::const_iterator from,
                                                     std::vector<int>::const_iterator to) const {
    std::vector<engine::JobId> ids;
    for (auto it = from; it != to; ++it)
        if (auto check = m_checks.find(*it); check != m_checks.end() && !m_done.count(*it)) ids.push_back(check->second);
    return ids;
}

void SceneListLoader::prefer(const std::vector<int>& numbers) {
    if (m_toHand.empty()) return;
    const std::unordered_set<int> wanted(numbers.begin(), numbers.end());
    std::stable_partition(m_toHand.begin(), m_toHand.end(), [&](int n) { return wanted.count(n) > 0; });
    // Within the front, the order asked for.
    const auto end = std::find_if(m_toHand.begin(), m_toHand.end(), [&](int n) { return wanted.count(n) == 0; });
    std::vector<int> head;
    for (int n : numbers)
        if (std::find(m_toHand.begin(), end, n) != end) head.push_back(n);
    std::copy(head.begin(), head.end(), m_toHand.begin());
    // The workers take them next, in that order.
    m_jobs.hurry(checksOf(m_toHand.begin(), m_toHand.begin() + static_cast<std::ptrdiff_t>(head.size())));
}

void SceneListLoader::pump(std::vector<ListedScene>& out) {
    if (m_toHand.empty()) return;
    if (m_headless) {
        const std::size_t n = std::min(m_headlessBatch, m_toHand.size());
        m_headlessBatch *= 2;
        // Rather than wait idle, this thread checks files of the batch beside the workers.
        const auto batchEnd = m_toHand.begin() + static_cast<std::ptrdiff_t>(n);
        m_jobs.finish(checksOf(m_toHand.begin(), batchEnd));
        for (auto it = m_toHand.begin(); it != batchEnd; ++it)
            if (!m_done.count(*it)) m_done.emplace(*it, checkOnThisThread(m_dataDir, *it));
        handOver(out, n);
        return;
    }
    if (m_done.empty()) return;
    std::erase_if(m_toHand, [&](int k) {
        auto it = m_done.find(k);
        if (it == m_done.end()) return false;
        out.push_back(std::move(it->second));
        m_done.erase(it);
        m_checks.erase(k);
        return true;
    });
}

void SceneListLoader::finish(std::vector<ListedScene>& out) {
    if (m_toHand.empty()) return;
    // The workers go on; this thread checks files beside them rather than wait idle. Where it may
    // not wait, the files a worker has begun are checked once more here: the check only reads.
    m_jobs.finish(checksOf(m_toHand.begin(), m_toHand.end()));
    for (int k : m_toHand)
        if (!m_done.count(k)) m_done.emplace(k, checkOnThisThread(m_dataDir, k));
    handOver(out, m_toHand.size());
}

void SceneListLoader::handOver(std::vector<ListedScene>& out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        auto it = m_done.find(m_toHand[i]);
        out.push_back(std::move(it->second));
        m_done.erase(it);
        m_checks.erase(m_toHand[i]);
    }
    m_toHand.erase(m_toHand.begin(), m_toHand.begin() + static_cast<std::ptrdiff_t>(n));
}

} // namespace bb::storage
