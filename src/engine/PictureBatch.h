#pragma once
// Decodes a screen's pictures from the asset tree side by side, as jobs. A screen holds a hundred
// pictures or more and its first frame waits for all of them; one full-screen backdrop alone
// takes as long as dozens of icons, so the largest files go first. The batch decodes while its
// owner goes on (building the screen), and keeps each picture beside its name, whatever the
// workers' timing, so a load repeats exactly.
#include "base/Picture.h"
#include "engine/Jobs.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace bb::engine {

class AssetStore;

class PictureBatch {
public:
    /// Starts decoding `names` on the job workers in the order `order` gives (indices of
    /// `names`; empty: largestFirst). Interface thread, as the pictures arrive there.
    PictureBatch(Jobs& jobs, const AssetStore& assets, std::vector<std::string> names,
                 std::vector<std::size_t> order = {});
    /// The decodes not yet begun are dropped.
    ~PictureBatch() = default;
    PictureBatch(const PictureBatch&) = delete;
    PictureBatch& operator=(const PictureBatch&) = delete;

    /// The indices of `names`, largest file first: started last, a backdrop would keep the
    /// others waiting alone. Reads only the files' sizes (any thread).
    static std::vector<std::size_t> largestFirst(const AssetStore& assets, const std::vector<std::string>& names);
    /// Decodes `names` at once, on the workers and the calling thread (all on the calling thread
    /// where it may not wait); an empty slot is a picture missing or broken.
    static std::vector<std::optional<Picture>> decodeNow(Jobs& jobs, const AssetStore& assets,
                                                         const std::vector<std::string>& names);

    /// The rest now, this thread helping (Jobs::finish). False only where the thread may not wait
    /// and some are still on a worker: they arrive at a later delivery point.
    bool finish();
    /// True once every picture has arrived.
    bool done() const { return m_arrived == m_names.size(); }
    /// Pictures arrived so far, and in all.
    std::size_t arrived() const { return m_arrived; }
    std::size_t size() const { return m_names.size(); }
    /// `names()[i]` goes with `pictures()[i]`, empty when that picture is missing or broken (the
    /// image that wants it logs and shows the placeholder) or has not arrived.
    const std::vector<std::string>& names() const { return m_names; }
    std::vector<std::optional<Picture>>& pictures() { return m_pictures; }

private:
    Jobs& m_jobs;
    std::vector<std::string> m_names;
    std::vector<std::optional<Picture>> m_pictures;
    std::vector<JobId> m_decodes;
    std::size_t m_arrived = 0;
    JobOwner m_owner;  // last: the completions, which reach this batch, stop before anything goes
};

} // namespace bb::engine
