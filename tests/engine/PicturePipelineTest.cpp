// The picture workers beside background work: pictures are served first, and waiting for the
// pictures of a frame does not wait for the background.
#include "engine/PicturePipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace bb;
using bb::engine::PicturePipeline;

namespace {

/// Holds background jobs until released.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    void wait() {
        std::unique_lock l(m);
        cv.wait(l, [&] { return open; });
    }
    void release() {
        {
            std::lock_guard l(m);
            open = true;
        }
        cv.notify_all();
    }
};

} // namespace

TEST(PicturePipeline, AFrameWaitsForItsPicturesButNotForBackgroundWork) {
    PicturePipeline pool(2);
    Gate gate;
    std::atomic<int> background{0};
    // One worker held by background work, more of it queued behind.
    pool.post([&] {
        gate.wait();
        ++background;
    });
    for (int i = 0; i < 20; ++i) pool.post([&] { ++background; });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto id = pool.submit([] { return Result<Picture>{Picture(2, 2)}; });
    std::vector<PicturePipeline::Finished> out;
    pool.take(out, 8, true);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].id, id);
    EXPECT_TRUE(out[0].picture.ok());
    EXPECT_GE(pool.backgroundJobs(), 1u);  // the held job at least is still under way
    gate.release();
    while (pool.backgroundJobs() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(background.load(), 21);
}

TEST(PicturePipeline, PicturesGoBeforeQueuedBackgroundWork) {
    PicturePipeline pool(1);
    Gate gate;
    std::mutex m;
    std::vector<std::string> order;
    pool.post([&] { gate.wait(); });  // the only worker is busy while the rest is queued
    for (int i = 0; i < 3; ++i)
        pool.post([&, i] {
            std::lock_guard l(m);
            order.push_back("file" + std::to_string(i));
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    pool.submit([&] {
        std::lock_guard l(m);
        order.push_back("picture");
        return Result<Picture>{Picture(1, 1)};
    });
    gate.release();
    std::vector<PicturePipeline::Finished> out;
    pool.take(out, 8, true);
    while (pool.backgroundJobs() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(order, (std::vector<std::string>{"picture", "file0", "file1", "file2"}));
}
