#include "engine/PictureBatch.h"

#include "base/Blocking.h"
#include "engine/AssetStore.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace bb::engine {

PictureBatch::PictureBatch(const AssetStore& assets, std::vector<std::string> names, bool inBackground,
                           const std::atomic<bool>* cancel, std::atomic<int>* decoded)
    : m_assets(assets), m_names(std::move(names)), m_pictures(m_names.size()), m_cancel(cancel), m_decoded(decoded) {
    // Largest files first: started last, a backdrop would keep the others waiting alone.
    std::vector<std::pair<std::uintmax_t, std::size_t>> bySize;
    bySize.reserve(m_names.size());
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        std::error_code ec;
        auto path = m_assets.picturePath(m_names[i]);
        const std::uintmax_t size = path ? std::filesystem::file_size(*path, ec) : 0;
        bySize.emplace_back(ec ? 0 : size, i);
    }
    std::stable_sort(bySize.begin(), bySize.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    m_order.reserve(bySize.size());
    for (const auto& entry : bySize) m_order.push_back(entry.second);

    // A few pictures are not worth a thread.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    std::size_t threads = std::min({kThreads, cores, std::max<std::size_t>(1, m_names.size() / 4)});
    if (!inBackground) --threads;
    // Where this thread may not wait, it cannot join helpers either: a batch it finishes itself
    // has none, and the threads of a background batch are let go and counted instead of joined.
    const bool joinable = threads::mayBlock();
    if (!joinable && !inBackground) threads = 0;
    m_started = threads;
    m_threads.reserve(threads);
    for (std::size_t t = 0; t < threads; ++t) {
        m_threads.emplace_back([this] {
            decodeSome();
            m_finished.fetch_add(1, std::memory_order_release);
        });
        if (!joinable) m_threads.back().detach();
    }
    if (!joinable) m_threads.clear();
    if (!inBackground) wait();
}

PictureBatch::~PictureBatch() {
    for (auto& t : m_threads)
        if (t.joinable()) t.join();
}

void PictureBatch::wait() {
    // The waiting thread decodes what is left rather than idle.
    decodeSome();
    for (auto& t : m_threads)
        if (t.joinable()) t.join();
    m_threads.clear();
}

void PictureBatch::decodeSome() {
    for (std::size_t k = m_next++; k < m_order.size(); k = m_next++) {
        if (m_cancel && *m_cancel) return;
        const std::size_t i = m_order[k];
        if (auto picture = m_assets.decodePicture(m_names[i])) m_pictures[i] = std::move(*picture);
        if (m_decoded) ++*m_decoded;
    }
}

} // namespace bb::engine
