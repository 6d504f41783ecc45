#pragma once
// The app's one way to run work off the interface thread.
//
// A job is a piece of work that runs on one of a few worker threads, and a completion that runs
// on the interface thread with the work's result. Completions run at one point of the frame, the
// delivery point (Engine::runFrame calls deliver() just before drawing), or when the owner needs
// a result at once and finishes the job itself (finish()); never on a worker.
//
// - Owners. Every job names a JobOwner, a member of whatever the completion reaches (a screen
//   load, a picture entry, a recorder). When the owner goes, or is renewed, its jobs not yet begun
//   are dropped and none of its completions runs any more, so a completion never reaches a freed
//   object. A job already running finishes on its worker unseen.
// - Lanes. Frame jobs (what the screen waits for: pictures, screen loads, the GIF's frames) go
//   before background jobs (checking a folder of files for a list), which a worker takes only
//   when no frame job is queued.
// - Off-screen (deterministic()), the delivery point first waits for every frame job submitted
//   before it, and completions run in submission order, so what arrives in a frame depends only
//   on what was asked for, never on the threads' timing: scripts and screen tests repeat exactly.
//   Background jobs are never waited for there; their owner finishes what a frame needs.
// - Where the calling thread may not wait (the browser's main thread, base/Blocking.h) nothing
//   here waits: the delivery point only takes what is done, finish() runs what is still queued
//   on this thread and leaves what a worker has begun to a later delivery point, an ordered
//   queue takes jobs past its bound, and forEach runs every item on this thread.
// - Shutdown drops the queued jobs and joins the workers once they finish the job in hand
//   (where the thread may not wait, the workers are let go instead and end by themselves).
#include "base/Result.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace bb::engine {

using JobId = std::uint64_t;

/// What a completion gets: the Result a work returns as it is, a Status for a work that returns
/// nothing, any other value wrapped in a Result. A work that throws gives the error instead.
template <class R>
struct JobValueOf {
    using type = Result<R>;
};
template <class T>
struct JobValueOf<Result<T>> {
    using type = Result<T>;
};
template <>
struct JobValueOf<void> {
    using type = Status;
};
template <class Work>
using JobValue = typename JobValueOf<std::invoke_result_t<Work&>>::type;

/// The side of an object that its jobs answer to. Not copied or moved: it is a member of the
/// object the completions reach, and goes with it.
class JobOwner {
public:
    JobOwner();
    /// Its jobs not yet begun are dropped, and none delivers any more.
    ~JobOwner();
    JobOwner(const JobOwner&) = delete;
    JobOwner& operator=(const JobOwner&) = delete;

    /// Drops the jobs submitted so far, as the owner's end would, and answers for new ones from
    /// now on: an owner that starts its work over.
    void renew();

private:
    friend class Jobs;
    // Set once the jobs submitted under it no longer count; each of them holds it.
    std::shared_ptr<std::atomic<bool>> m_gone;
};

enum class Lane { Frame, Background };

class Jobs {
public:
    /// `workers` 0 sizes the pool to the cores less one for the interface thread, two to four.
    explicit Jobs(int workers = 0);
    /// Drops the queued jobs and joins the workers (see the notes at the top).
    ~Jobs();
    Jobs(const Jobs&) = delete;
    Jobs& operator=(const Jobs&) = delete;

    /// Off-screen runs (a fixed-step clock) deliver deterministically (see the notes at the top).
    void setOffScreen(bool offScreen) { m_offScreen = offScreen; }
    /// True off-screen on a thread that may wait: there the delivery point waits for the frame
    /// jobs, and owners finish in place what a frame needs (a screen load at its poll, the list's
    /// next rows, a GIF's file), so runs repeat exactly.
    bool deterministic() const;
    /// True where finish() and an ordered queue may wait: everywhere but the browser's main
    /// thread. An owner that would finish in place asks it first.
    bool mayWait() const;

    /// Queues `work` (run on a worker; it may touch only what it captured, never nodes) and
    /// returns its id; `done(JobValue<Work>)` runs on the interface thread at the delivery point
    /// (or in finish()) while `owner` lives. Interface thread.
    template <class Work, class Done>
    JobId submit(const JobOwner& owner, Work work, Done done, Lane lane = Lane::Frame) {
        auto [run, deliver] = wrap(std::move(work), std::move(done));
        return add(owner, lane, nullptr, std::move(run), std::move(deliver));
    }

    /// The delivery point, once a frame on the interface thread: runs the completions of the
    /// jobs that are done (off-screen after waiting for the frame jobs submitted before it).
    void deliver();
    /// The owner needs these now: runs those still queued on this thread, waits for those a
    /// worker has begun (and, for a job of an ordered queue, the ones before it), and runs their
    /// completions here. Returns true when every one was delivered; false only where the thread
    /// may not wait and some were running on a worker (they deliver at a later delivery point).
    bool finish(std::span<const JobId> ids);
    bool finish(std::initializer_list<JobId> ids) { return finish(std::span<const JobId>(ids.begin(), ids.size())); }
    /// Moves these jobs, where still queued, to the front of their lane in this order; the rest
    /// keep theirs (the rows scrolled into view are checked first).
    void hurry(std::span<const JobId> ids);
    /// Runs fn(0) … fn(count − 1) on the workers and the calling thread, and returns when every
    /// one has run (an item that throws is left as it was). Where the thread may not wait, it runs
    /// them all itself. Any thread.
    void forEach(std::size_t count, const std::function<void(std::size_t)>& fn);

    int workerCount() const;
    /// Jobs submitted and not yet delivered or dropped (for tests and benchmarks).
    std::size_t pending() const;

    struct State;
    struct Strand;

private:
    friend class JobQueue;

    template <class Work, class Done>
    static std::pair<std::function<void()>, std::function<void()>> wrap(Work work, Done done) {
        using Value = JobValue<Work>;
        // The result waits here between the worker and the interface thread. The work's own
        // captures go on the worker, as soon as it has run; the completion's with the delivery.
        auto slot = std::make_shared<std::optional<Value>>();
        std::function<void()> run = [slot, work = std::move(work)]() mutable {
            try {
                if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
                    work();
                    slot->emplace(okStatus());
                } else {
                    // Made in the slot itself, with no temporary between.
                    struct Make {
                        Work& work;
                        operator Value() { return work(); }
                    };
                    slot->emplace(Make{work});
                }
            } catch (const std::exception& e) {
                slot->emplace(Error{std::string("the job failed: ") + e.what()});
            }
        };
        std::function<void()> deliver = [slot, done = std::move(done)]() mutable {
            if (*slot) done(std::move(**slot));
        };
        return {std::move(run), std::move(deliver)};
    }

    JobId add(const JobOwner& owner, Lane lane, const std::shared_ptr<Strand>& strand, std::function<void()> run,
              std::function<void()> deliver);

    std::shared_ptr<State> m_state;
    bool m_offScreen = false;
};

/// Jobs that run one at a time, in the order submitted (a GIF's frames go through one encoder),
/// with at most `limit` of them not yet begun where the submitting thread may wait: submit()
/// waits for room there, and queues past the limit where it may not (0: no limit).
class JobQueue {
public:
    JobQueue(Jobs& jobs, std::size_t limit, Lane lane = Lane::Frame);
    ~JobQueue();
    JobQueue(const JobQueue&) = delete;
    JobQueue& operator=(const JobQueue&) = delete;

    template <class Work, class Done>
    JobId submit(const JobOwner& owner, Work work, Done done) {
        auto [run, deliver] = Jobs::wrap(std::move(work), std::move(done));
        waitForRoom();
        return m_jobs.add(owner, m_lane, m_strand, std::move(run), std::move(deliver));
    }
    /// True when a job submitted now would not wait for room.
    bool hasRoom() const;
    /// Jobs of this queue not yet begun.
    std::size_t waiting() const;

private:
    void waitForRoom();

    Jobs& m_jobs;
    Lane m_lane;
    std::shared_ptr<Jobs::Strand> m_strand;
};

} // namespace bb::engine
