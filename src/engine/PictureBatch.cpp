/*
 * Decodes named pictures as jobs, the largest files first, and stores each result at the index of
 * its name, so the order in which jobs end does not show in the result. The constructor submits
 * one job per index and its completions fill the slots, while finish() hands the kept job ids back
 * to Jobs. decodeNow() does the same work within one call, without a batch object.
 */
#include "engine/PictureBatch.h"

#include "engine/AssetStore.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace bb::engine {

std::vector<std::size_t> PictureBatch::largestFirst(const AssetStore& assets, const std::vector<std::string>& names) {
    std::vector<std::pair<std::uintmax_t, std::size_t>> bySize;
    bySize.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::error_code ec;
        auto path = assets.picturePath(names[i]);
        const std::uintmax_t size = path ? std::filesystem::file_size(*path, ec) : 0;
        // A failed size query returns the largest possible number, so it is replaced by 0 and that
        // file goes last instead of first.
        bySize.emplace_back(ec ? 0 : size, i);
    }
    // Stable, so equal sizes keep the order of the names: sizes 10, 500, 10 give 1, 0, 2.
    std::stable_sort(bySize.begin(), bySize.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::size_t> order;
    order.reserve(bySize.size());
    for (const auto& entry : bySize) order.push_back(entry.second);
    return order;
}

PictureBatch::PictureBatch(Jobs& jobs, const AssetStore& assets, std::vector<std::string> names,
                           std::vector<std::size_t> order)
    : m_jobs(jobs), m_names(std::move(names)), m_pictures(m_names.size()) {
    if (order.size() != m_names.size()) order = largestFirst(assets, m_names);
    m_decodes.reserve(order.size());
    for (std::size_t i : order)
        m_decodes.push_back(jobs.submit(
            m_owner, [&assets, name = m_names[i]] { return assets.decodePicture(name); },
            [this, i](Result<Picture> picture) {
                // A failed decode leaves its slot empty but still counts as arrived, otherwise
                // done() would never turn true.
                if (picture) m_pictures[i] = std::move(*picture);
                ++m_arrived;
            }));
}

std::vector<std::optional<Picture>> PictureBatch::decodeNow(Jobs& jobs, const AssetStore& assets,
                                                            const std::vector<std::string>& names) {
    std::vector<std::optional<Picture>> pictures(names.size());
    const std::vector<std::size_t> order = largestFirst(assets, names);
    // Each item fills only its own slot.
    jobs.forEach(order.size(), [&](std::size_t k) {
        const std::size_t i = order[k];
        if (auto picture = assets.decodePicture(names[i])) pictures[i] = std::move(*picture);
    });
    return pictures;
}

bool PictureBatch::finish() { return m_jobs.finish(m_decodes); }

} // namespace bb::engine
