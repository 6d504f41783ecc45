#include "engine/Jobs.h"

#include "base/Blocking.h"
#include "base/Log.h"
#include "engine/InterfaceThread.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace bb::engine {

namespace {

struct Job {
    JobId id = 0;  // 0: a helper of forEach, which is never delivered
    Lane lane = Lane::Frame;
    std::shared_ptr<std::atomic<bool>> gone;  // the owner's; null for a helper
    std::function<void()> run;
    std::function<void()> deliver;
    std::shared_ptr<Jobs::Strand> strand;
    // Behind: in its queue, after one not yet finished. Queued: in a lane.
    enum class Stage { Behind, Queued, Running, Finished } stage = Stage::Queued;
    bool delivered = false;  // interface thread only
};

using JobPtr = std::shared_ptr<Job>;

bool ownerGone(const Job& job) { return job.gone && job.gone->load(std::memory_order_acquire); }

} // namespace

struct Jobs::Strand {
    JobPtr ahead;               // queued in a lane or running; null when the queue is idle
    std::deque<JobPtr> behind;  // waiting for the one ahead
    std::size_t limit = 0;

    std::size_t notBegun() const {
        return behind.size() + (ahead && ahead->stage == Job::Stage::Queued ? 1 : 0);
    }
};

struct Jobs::State {
    std::mutex mutex;
    std::condition_variable wake;     // a job was queued, or the pool stops
    std::condition_variable changed;  // a job began or finished
    std::deque<JobPtr> lanes[2];      // Lane::Frame, Lane::Background
    std::unordered_map<JobId, JobPtr> open;  // submitted, not yet delivered
    std::vector<JobPtr> finished;            // to deliver
    std::set<JobId> unfinishedFrame;         // frame jobs not finished: what the delivery point waits for
    JobId nextId = 1;
    bool stop = false;
    std::vector<std::thread> threads;

    std::deque<JobPtr>& lane(Lane l) { return lanes[l == Lane::Frame ? 0 : 1]; }

    // The lock is held for these.
    void begin(Job& job) {
        job.stage = Job::Stage::Running;
        // A queue's job that begins makes room in it.
        if (job.strand) changed.notify_all();
    }
    void complete(const JobPtr& job) {
        job->stage = Job::Stage::Finished;
        if (job->id != 0) {
            if (job->lane == Lane::Frame) unfinishedFrame.erase(job->id);
            finished.push_back(job);
        }
        if (job->strand) {
            Strand& strand = *job->strand;
            strand.ahead.reset();
            if (!strand.behind.empty()) {
                strand.ahead = std::move(strand.behind.front());
                strand.behind.pop_front();
                strand.ahead->stage = Job::Stage::Queued;
                lane(strand.ahead->lane).push_back(strand.ahead);
                wake.notify_one();
            }
        }
        changed.notify_all();
    }
};

namespace {

// Runs a job's work (unless its owner is gone) on the calling thread, without the lock.
void runJob(Job& job) {
    if (!ownerGone(job)) {
        try {
            job.run();
        } catch (...) {
            // The typed jobs hand their own failures on; anything else ends here, not the app.
            log::warn("a job failed");
        }
    }
    // What the work captured goes here, on the thread that ran it.
    job.run = nullptr;
}

void workLoop(const std::shared_ptr<Jobs::State>& s) {
    std::unique_lock lock(s->mutex);
    for (;;) {
        s->wake.wait(lock, [&] { return s->stop || !s->lanes[0].empty() || !s->lanes[1].empty(); });
        if (s->stop) return;
        auto& from = !s->lanes[0].empty() ? s->lanes[0] : s->lanes[1];
        JobPtr job = std::move(from.front());
        from.pop_front();
        s->begin(*job);
        lock.unlock();
        runJob(*job);
        lock.lock();
        s->complete(job);
    }
}

} // namespace

// ---- JobOwner ----

JobOwner::JobOwner() : m_gone(std::make_shared<std::atomic<bool>>(false)) {}

JobOwner::~JobOwner() { m_gone->store(true, std::memory_order_release); }

void JobOwner::renew() {
    m_gone->store(true, std::memory_order_release);
    m_gone = std::make_shared<std::atomic<bool>>(false);
}

// ---- Jobs ----

Jobs::Jobs(int workers) : m_state(std::make_shared<State>()) {
    if (workers <= 0) {
        // A phone has few cores and the interface thread needs one of them; more than four
        // workers only adds memory for pictures decoded at once. Two at least, so that a long
        // job (a GIF's frame) never leaves the pictures without a worker.
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        workers = std::clamp(cores - 1, 2, 4);
    }
    m_state->threads.reserve(static_cast<std::size_t>(workers));
    for (int i = 0; i < workers; ++i) m_state->threads.emplace_back([s = m_state] { workLoop(s); });
}

Jobs::~Jobs() {
    State& s = *m_state;
    const bool mayJoin = threads::mayBlock();
    std::vector<JobPtr> dropped;
    {
        std::lock_guard lock(s.mutex);
        // Where nothing may be joined the workers are let go, each with its share of the state;
        // before they are told to stop, since letting go of a thread that has ended joins it.
        if (!mayJoin)
            for (auto& t : s.threads) t.detach();
        s.stop = true;
        for (auto& lane : s.lanes) {
            dropped.insert(dropped.end(), lane.begin(), lane.end());
            lane.clear();
        }
        for (auto& [id, job] : s.open) {
            if (job->strand) {
                job->strand->behind.clear();
                if (job->strand->ahead && job->strand->ahead->stage != Job::Stage::Running) job->strand->ahead.reset();
            }
            dropped.push_back(job);
        }
        s.open.clear();
        s.finished.clear();
        s.unfinishedFrame.clear();
    }
    s.wake.notify_all();
    s.changed.notify_all();
    // The queued jobs' captures go here, outside the lock.
    dropped.clear();
    if (mayJoin)
        for (auto& t : s.threads) t.join();
}

bool Jobs::deterministic() const { return m_offScreen && mayWait(); }

bool Jobs::mayWait() const { return threads::mayBlock(); }

int Jobs::workerCount() const { return static_cast<int>(m_state->threads.size()); }

std::size_t Jobs::pending() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->open.size();
}

JobId Jobs::add(const JobOwner& owner, Lane lane, const std::shared_ptr<Strand>& strand, std::function<void()> run,
                std::function<void()> deliver) {
    BB_ON_INTERFACE_THREAD();
    auto job = std::make_shared<Job>();
    job->lane = lane;
    job->gone = owner.m_gone;
    job->run = std::move(run);
    job->deliver = std::move(deliver);
    job->strand = strand;
    State& s = *m_state;
    {
        std::lock_guard lock(s.mutex);
        if (s.stop) return 0;
        job->id = s.nextId++;
        s.open.emplace(job->id, job);
        if (lane == Lane::Frame) s.unfinishedFrame.insert(job->id);
        if (strand && strand->ahead) {
            job->stage = Job::Stage::Behind;
            strand->behind.push_back(job);
            return job->id;
        }
        if (strand) strand->ahead = job;
        job->stage = Job::Stage::Queued;
        s.lane(lane).push_back(job);
    }
    s.wake.notify_one();
    return job->id;
}

namespace {

// Runs a finished job's completion once, on the interface thread, while its owner lives.
void deliverOne(Jobs::State& s, const JobPtr& job) {
    if (job->delivered) return;
    job->delivered = true;
    {
        std::lock_guard lock(s.mutex);
        s.open.erase(job->id);
    }
    if (!ownerGone(*job) && job->deliver) job->deliver();
    job->deliver = nullptr;
}

bool byId(const JobPtr& a, const JobPtr& b) { return a->id < b->id; }

} // namespace

void Jobs::deliver() {
    BB_ON_INTERFACE_THREAD();
    State& s = *m_state;
    std::vector<JobPtr> batch;
    {
        std::unique_lock lock(s.mutex);
        if (deterministic()) {
            // Only waits: the delivery point never runs a job itself, so a picture from a user
            // file is never made on the interface thread.
            const JobId before = s.nextId;
            s.changed.wait(lock, [&] { return s.unfinishedFrame.empty() || *s.unfinishedFrame.begin() >= before; });
        }
        batch.swap(s.finished);
    }
    std::sort(batch.begin(), batch.end(), byId);
    for (const JobPtr& job : batch) deliverOne(s, job);
}

bool Jobs::finish(std::span<const JobId> ids) {
    BB_ON_INTERFACE_THREAD();
    State& s = *m_state;
    std::vector<JobPtr> wanted;
    std::unordered_set<const Job*> seen;
    auto want = [&](const JobPtr& job) {
        if (job && seen.insert(job.get()).second) wanted.push_back(job);
    };
    std::unique_lock lock(s.mutex);
    for (JobId id : ids)
        if (auto it = s.open.find(id); it != s.open.end()) want(it->second);
    // A queue's job needs the ones before it, and their completions go first.
    std::unordered_map<const Strand*, JobId> upTo;
    for (const JobPtr& job : wanted)
        if (job->strand) upTo[job->strand.get()] = std::max(upTo[job->strand.get()], job->id);
    if (!upTo.empty())
        for (const auto& [id, job] : s.open)
            if (job->strand)
                if (auto it = upTo.find(job->strand.get()); it != upTo.end() && id < it->second) want(job);
    std::sort(wanted.begin(), wanted.end(), byId);
    const bool mayWait = threads::mayBlock();
    bool all = true;
    for (;;) {
        JobPtr next;
        bool unfinished = false;
        for (const JobPtr& job : wanted) {
            if (job->stage == Job::Stage::Finished) continue;
            unfinished = true;
            if (job->stage == Job::Stage::Queued) {
                next = job;
                break;
            }
        }
        if (!unfinished) break;
        if (next) {
            // Still queued: this thread runs it rather than wait idle.
            auto& lane = s.lane(next->lane);
            lane.erase(std::find(lane.begin(), lane.end(), next));
            s.begin(*next);
            lock.unlock();
            runJob(*next);
            lock.lock();
            s.complete(next);
            continue;
        }
        if (!mayWait) {
            all = false;
            break;
        }
        s.changed.wait(lock);
    }
    lock.unlock();
    for (const JobPtr& job : wanted)
        if (job->stage == Job::Stage::Finished) deliverOne(s, job);
    return all;
}

void Jobs::hurry(std::span<const JobId> ids) {
    BB_ON_INTERFACE_THREAD();
    State& s = *m_state;
    std::lock_guard lock(s.mutex);
    for (auto& lane : s.lanes) {
        std::vector<JobPtr> front;
        std::unordered_set<const Job*> moved;
        for (JobId id : ids) {
            auto it = s.open.find(id);
            if (it == s.open.end()) continue;
            const JobPtr& job = it->second;
            // A queue's jobs keep their order.
            if (job->stage != Job::Stage::Queued || job->strand || &s.lane(job->lane) != &lane) continue;
            if (moved.insert(job.get()).second) front.push_back(job);
        }
        if (front.empty()) continue;
        std::erase_if(lane, [&](const JobPtr& job) { return moved.count(job.get()) > 0; });
        lane.insert(lane.begin(), front.begin(), front.end());
    }
}

void Jobs::forEach(std::size_t count, const std::function<void(std::size_t)>& fn) {
    auto item = [&fn](std::size_t i) {
        try {
            fn(i);
        } catch (...) {
            // The item is left as it was; its owner sees it missing.
        }
    };
    if (count == 0) return;
    if (count == 1 || !threads::mayBlock()) {
        for (std::size_t i = 0; i < count; ++i) item(i);
        return;
    }
    struct Fan {
        std::atomic<std::size_t> next{0};
        std::size_t count = 0;
        const std::function<void(std::size_t)>* item = nullptr;
        std::mutex mutex;
        std::condition_variable allDone;
        std::size_t done = 0;
    };
    auto fan = std::make_shared<Fan>();
    fan->count = count;
    const std::function<void(std::size_t)> each = item;
    fan->item = &each;
    // Each helper takes items until none is left; one that begins after the last item is taken
    // ends at once, without touching the items (whose owner may have returned by then).
    auto loop = [fan] {
        for (std::size_t i = fan->next++; i < fan->count; i = fan->next++) {
            (*fan->item)(i);
            std::lock_guard lock(fan->mutex);
            if (++fan->done == fan->count) fan->allDone.notify_all();
        }
    };
    State& s = *m_state;
    const std::size_t helpers = std::min<std::size_t>(static_cast<std::size_t>(workerCount()), count - 1);
    {
        std::lock_guard lock(s.mutex);
        if (!s.stop)
            for (std::size_t k = 0; k < helpers; ++k) {
                auto job = std::make_shared<Job>();
                job->run = loop;
                // The caller is waiting: these go before every other job.
                s.lanes[0].push_front(std::move(job));
            }
    }
    s.wake.notify_all();
    loop();
    std::unique_lock lock(fan->mutex);
    fan->allDone.wait(lock, [&] { return fan->done == fan->count; });
}

// ---- JobQueue ----

JobQueue::JobQueue(Jobs& jobs, std::size_t limit, Lane lane)
    : m_jobs(jobs), m_lane(lane), m_strand(std::make_shared<Jobs::Strand>()) {
    m_strand->limit = limit;
}

JobQueue::~JobQueue() = default;

bool JobQueue::hasRoom() const {
    std::lock_guard lock(m_jobs.m_state->mutex);
    return m_strand->limit == 0 || m_strand->notBegun() < m_strand->limit;
}

std::size_t JobQueue::waiting() const {
    std::lock_guard lock(m_jobs.m_state->mutex);
    return m_strand->notBegun();
}

void JobQueue::waitForRoom() {
    // Where the thread may not wait, the queue takes the job past its limit.
    if (m_strand->limit == 0 || !threads::mayBlock()) return;
    Jobs::State& s = *m_jobs.m_state;
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&] { return s.stop || m_strand->notBegun() < m_strand->limit; });
}

} // namespace bb::engine
