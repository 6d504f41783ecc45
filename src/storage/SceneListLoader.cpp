#include "storage/SceneListLoader.h"

#include "base/Base64.h"
#include "base/Png.h"
#include "core/records/RecordPictures.h"
#include "storage/SceneRecordFields.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>
#include <string>
#include <thread>
#include <unordered_set>

namespace bb::storage {

Result<ListedScene> keepForList(SSaveData&& record) {
    try {
        // The whole record was decoded: that is how the record layer proves a file sound (every
        // member, type and length). Of it the list keeps the title and the thumbnail only.
        OptString& thumbnailText = thumbnailTextOf(record);
        if (!thumbnailText) return Error{"the scene has no thumbnail"};
        auto png = base64::decode(*thumbnailText);
        if (!png) return Error{"thumbnail: " + png.error().message};
        // The thumbnail's header is checked here; its pixels are decoded only for the rows that
        // show it, so listing a thousand scenes does not decode a thousand pictures twice. A
        // thumbnail that is damaged past its header leaves its row without a picture: the scene
        // itself is sound and stays in the list.
        auto size = png::readSize(*png);
        if (!size) return Error{"thumbnail: " + size.error().message};
        if (auto fits = png::checkSize(*size, pictures::kThumbnailSide, pictures::kThumbnailSide); !fits)
            return Error{"thumbnail: " + fits.error().message};
        ListedScene out;
        out.width = size->width;
        out.height = size->height;
        out.title = std::move(titleOf(record));
        out.thumbnail = std::make_shared<const std::vector<std::uint8_t>>(std::move(*png));
        return out;
    } catch (const std::exception& e) {
        // Running out of memory on one huge file makes that file unusable, nothing more.
        return Error{std::string("cannot be checked: ") + e.what()};
    }
}

SceneListLoader::SceneListLoader(engine::Jobs& jobs, std::filesystem::path dataDir, bool headless)
    : m_jobs(jobs), m_dataDir(std::move(dataDir)), m_headless(headless) {}

SceneListLoader::~SceneListLoader() = default;

const std::vector<int>& SceneListLoader::start() {
    m_owner.renew();
    m_kept.clear();
    m_finished = false;
    m_headlessBatch = kFirstHeadlessBatch;
    m_onWorkers = m_jobs.mayWait();
    m_shared = std::make_shared<Shared>(m_dataDir);
    const std::vector<int>& numbers = listing().numbers();
    // Newest first: those are the rows in view.
    m_toHand.assign(numbers.rbegin(), numbers.rend());
    listing().prefer(m_toHand);
    if (!m_headless) m_toHand.clear();
    if (numbers.empty()) m_finished = true;
    // One job a file, each checking whichever file comes next: a worker is never held by the
    // folder longer than a file, so the pictures the screen asks for go first.
    if (m_onWorkers)
        for (std::size_t k = 0; k < numbers.size(); ++k)
            m_jobs.submit(
                m_owner, [shared = m_shared] { shared->listing.step(1); }, [](Status) {}, engine::Lane::Background);
    return numbers;
}

void SceneListLoader::prefer(const std::vector<int>& numbers) {
    if (!busy()) return;
    listing().prefer(numbers);
    if (m_toHand.empty()) return;
    // The same order for handing over, so that the files handed over next are those checked next.
    const std::unordered_set<int> wanted(numbers.begin(), numbers.end());
    std::stable_partition(m_toHand.begin(), m_toHand.end(), [&](int n) { return wanted.count(n) > 0; });
    const auto end = std::find_if(m_toHand.begin(), m_toHand.end(), [&](int n) { return wanted.count(n) == 0; });
    std::vector<int> head;
    for (int n : numbers)
        if (std::find(m_toHand.begin(), end, n) != end && std::find(head.begin(), head.end(), n) == head.end())
            head.push_back(n);
    std::copy(head.begin(), head.end(), m_toHand.begin());
}

void SceneListLoader::pump(std::vector<Listed>& out) {
    if (!busy()) return;
    if (m_headless) {
        const std::size_t n = std::min(m_headlessBatch, m_toHand.size());
        m_headlessBatch *= 2;
        handOver(out, n);
        return;
    }
    if (!m_onWorkers) stepHere();
    // Done before the take: every kept record is then in it.
    const bool done = listing().done();
    listing().take(out);
    m_finished = done;
}

void SceneListLoader::finish(std::vector<Listed>& out) {
    if (!busy()) return;
    // This thread checks files beside the workers rather than wait idle.
    listing().step(std::numeric_limits<std::size_t>::max());
    settle();
    if (m_headless) {
        handOver(out, m_toHand.size());
        return;
    }
    listing().take(out);
    m_finished = true;
}

void SceneListLoader::settle() {
    // A worker's file takes a few milliseconds at most.
    while (!listing().done()) std::this_thread::yield();
}

void SceneListLoader::handOver(std::vector<Listed>& out, std::size_t n) {
    const auto batchEnd = m_toHand.begin() + static_cast<std::ptrdiff_t>(n);
    auto allChecked = [&] {
        return std::all_of(m_toHand.begin(), batchEnd, [&](int k) { return listing().checked(k); });
    };
    // The files still waiting are checked in this order, so stepping here checks the batch's
    // first; once all of them are begun, this thread helps with the files after it while the
    // workers end theirs.
    while (!allChecked())
        if (!listing().step(1) && m_onWorkers) std::this_thread::yield();
    std::vector<Listed> kept;
    listing().take(kept);
    for (Listed& k : kept) m_kept.insert_or_assign(k.number, std::move(k.record));
    for (auto it = m_toHand.begin(); it != batchEnd; ++it)
        if (auto found = m_kept.find(*it); found != m_kept.end()) {
            out.push_back({*it, std::move(found->second)});
            m_kept.erase(found);
        }
    m_toHand.erase(m_toHand.begin(), batchEnd);
    if (!m_toHand.empty()) return;
    // The last batch: the folder is renumbered in this frame, as every run does it.
    if (m_onWorkers) settle();
    m_finished = true;
}

void SceneListLoader::stepHere() {
    constexpr auto kBudget = std::chrono::milliseconds(6);
    const auto until = std::chrono::steady_clock::now() + kBudget;
    while (listing().step(1) && std::chrono::steady_clock::now() < until) {
    }
}

} // namespace bb::storage
