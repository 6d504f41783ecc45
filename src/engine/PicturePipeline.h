#pragma once
// A small pool of worker threads that decodes pictures off the interface thread. The interface
// thread submits tasks and collects finished pictures once per frame, at one fixed point; it
// never waits for a worker except off-screen, where the frame waits for the pictures asked for
// so that scripted runs repeat exactly. Background work (checking a folder of files) runs only
// when no picture is waiting, and no frame waits for it: its owner decides what it waits for.
#include "base/Picture.h"
#include "base/Result.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace bb::engine {

class PicturePipeline {
public:
    using Task = std::function<Result<Picture>()>;
    /// Set to true by the submitter when the result is no longer wanted; a task not yet begun is
    /// then skipped.
    using CancelFlag = std::shared_ptr<std::atomic<bool>>;

    struct Finished {
        std::uint64_t id = 0;
        Result<Picture> picture{Picture{}};
    };

    /// `workers` 0 sizes the pool to the cores (one is left for the interface thread), at least one.
    explicit PicturePipeline(int workers = 0);
    ~PicturePipeline();
    PicturePipeline(const PicturePipeline&) = delete;
    PicturePipeline& operator=(const PicturePipeline&) = delete;

    /// Queues a task; returns its id (ids grow in submission order).
    std::uint64_t submit(Task task, CancelFlag cancel = nullptr);
    /// Queues background work that hands back no picture (checking files for a list); it
    /// reports its own results. A worker takes it only when no picture is queued, so the
    /// pictures the screen asks for never wait behind it.
    void post(std::function<void()> job);
    /// Moves up to `max` finished results out. With `waitForAll`, first waits until no picture
    /// is queued or being made (background work is not waited for), and hands results over in
    /// submission order, so that what arrives in a frame depends only on what was asked for,
    /// not on how the threads were scheduled.
    void take(std::vector<Finished>& out, std::size_t max, bool waitForAll);
    /// Picture tasks queued or running, plus results not yet taken.
    std::size_t outstanding() const;
    /// Background jobs queued or running.
    std::size_t backgroundJobs() const;
    int workerCount() const { return static_cast<int>(m_threads.size()); }

private:
    struct Job {
        std::uint64_t id;
        Task task;
        CancelFlag cancel;
        std::function<void()> action;  // set instead of `task` for work without a picture
    };
    void work();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;  // a job was queued, or the pool stops
    std::condition_variable m_idle;  // a job finished
    std::deque<Job> m_queue;       // pictures, first served
    std::deque<Job> m_background;  // work without a picture, when no picture waits
    std::vector<Finished> m_done;
    std::size_t m_running = 0;            // pictures being made
    std::size_t m_runningBackground = 0;
    std::uint64_t m_nextId = 1;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

} // namespace bb::engine
