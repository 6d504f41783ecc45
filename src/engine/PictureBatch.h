#pragma once
// Decodes a screen's pictures from the asset tree side by side, on a few threads of its own.
// A screen holds a hundred pictures or more and its first frame waits for all of them; one
// full-screen backdrop alone takes as long as dozens of icons. The batch can run while its
// caller goes on (building the screen), and hands the pictures over in the order they were
// named, whatever the threads' timing, so a load repeats exactly.
#include "base/Picture.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace bb::engine {

class AssetStore;

class PictureBatch {
public:
    /// Threads in all (the calling one included when it helps): as many as the picture
    /// workers, which is what a phone can spare.
    static constexpr std::size_t kThreads = 4;

    /// Starts decoding `names`. With `inBackground` every thread is the batch's own and the
    /// constructor returns at once; otherwise the calling thread decodes too and the batch is
    /// finished when the constructor returns. `cancel` stops it early; `decoded` counts.
    /// On a thread that may not block (the browser's main thread, base/Blocking.h) a batch that
    /// is not in the background has no threads of its own: the calling thread decodes it all.
    PictureBatch(const AssetStore& assets, std::vector<std::string> names, bool inBackground,
                 const std::atomic<bool>* cancel = nullptr, std::atomic<int>* decoded = nullptr);
    /// Waits for the threads. On a thread that may not block, the owner keeps the batch until
    /// done() instead, since nothing may wait there.
    ~PictureBatch();
    PictureBatch(const PictureBatch&) = delete;
    PictureBatch& operator=(const PictureBatch&) = delete;

    /// Waits until every picture is decoded. Afterwards `names()[i]` goes with `pictures()[i]`,
    /// empty when that picture is missing or broken (the image that wants it logs and shows
    /// the placeholder).
    void wait();
    /// True once every thread of the batch has finished with it (and so wait() does not wait).
    bool done() const { return m_finished.load(std::memory_order_acquire) == m_started; }
    const std::vector<std::string>& names() const { return m_names; }
    std::vector<std::optional<Picture>>& pictures() { return m_pictures; }

private:
    void decodeSome();

    const AssetStore& m_assets;
    std::vector<std::string> m_names;
    std::vector<std::optional<Picture>> m_pictures;
    std::vector<std::size_t> m_order;  // largest file first
    const std::atomic<bool>* m_cancel;
    std::atomic<int>* m_decoded;
    std::atomic<std::size_t> m_next{0};
    std::vector<std::thread> m_threads;
    // Threads that may not be joined (see the constructor) are let go at once and count here,
    // as the last thing they do, when they are done with the batch.
    std::size_t m_started = 0;
    std::atomic<std::size_t> m_finished{0};
};

} // namespace bb::engine
