// The job system: completions only at the delivery point and on the interface thread, off-screen
// in submission order after waiting for the frame's jobs, never into an owner that went, ordered
// and bounded queues, and a shutdown with jobs in flight. Nothing here waits on the clock: the
// workers are held and released by gates.
#include "engine/Jobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace bb;
using bb::engine::JobId;
using bb::engine::JobOwner;
using bb::engine::JobQueue;
using bb::engine::Jobs;
using bb::engine::Lane;

namespace {

/// Holds whoever waits on it until it is opened.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool isOpen = false;
    void wait() {
        std::unique_lock l(m);
        cv.wait(l, [&] { return isOpen; });
    }
    void open() {
        {
            std::lock_guard l(m);
            isOpen = true;
        }
        cv.notify_all();
    }
};

/// A list several threads append to.
struct Log {
    std::mutex m;
    std::vector<std::string> items;
    void add(std::string item) {
        std::lock_guard l(m);
        items.push_back(std::move(item));
    }
    std::vector<std::string> get() {
        std::lock_guard l(m);
        return items;
    }
};

/// Keeps the only worker of `jobs` busy until `release` opens.
void holdTheWorker(Jobs& jobs, const JobOwner& owner, Gate& started, Gate& release) {
    jobs.submit(owner, [&] { started.open(); release.wait(); }, [](Status) {});
    started.wait();
}

} // namespace

TEST(Jobs, AResultArrivesOnlyAtTheDeliveryPointAndOnTheCallingThread) {
    Jobs jobs(2);
    JobOwner owner;
    Gate ran;
    std::thread::id worker;
    std::thread::id deliveredOn;
    std::optional<Result<int>> value;
    std::optional<Status> thrown;
    jobs.submit(owner, [&] { worker = std::this_thread::get_id(); ran.open(); return 7; },
                [&](Result<int> v) { value = std::move(v); deliveredOn = std::this_thread::get_id(); });
    jobs.submit(owner, []() -> void { throw std::runtime_error("no room"); }, [&](Status s) { thrown = std::move(s); });
    ran.wait();
    // The work is done, or nearly: nothing arrives before the delivery point.
    EXPECT_FALSE(value);
    jobs.setOffScreen(true);  // so that the delivery point waits for the jobs
    jobs.deliver();
    ASSERT_TRUE(value && value->ok());
    EXPECT_EQ(**value, 7);
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    // A work that throws hands its error to its completion; the app goes on.
    ASSERT_TRUE(thrown);
    EXPECT_FALSE(thrown->ok());
    EXPECT_NE(thrown->error().message.find("no room"), std::string::npos);
    EXPECT_EQ(jobs.pending(), 0u);
}

TEST(Jobs, OffScreenTheDeliveryPointWaitsForFrameJobsAndKeepsTheirOrderButNotForBackgroundJobs) {
    Jobs jobs(2);
    jobs.setOffScreen(true);
    ASSERT_TRUE(jobs.deterministic());
    JobOwner owner;
    Gate secondDone, background;
    Log finished, delivered;
    auto note = [&](std::string name) { return [&delivered, name](Status) { delivered.add(name); }; };
    // The first job finishes only after the second has: the order of delivery is still theirs.
    jobs.submit(owner, [&] { secondDone.wait(); finished.add("first"); }, note("first"));
    jobs.submit(owner, [&] { finished.add("second"); secondDone.open(); }, note("second"));
    const JobId slow = jobs.submit(owner, [&] { background.wait(); }, note("background"), Lane::Background);
    jobs.deliver();
    EXPECT_EQ(finished.get(), (std::vector<std::string>{"second", "first"}));
    EXPECT_EQ(delivered.get(), (std::vector<std::string>{"first", "second"}));
    // The background job is still held: its owner finishes it when it needs it.
    background.open();
    EXPECT_TRUE(jobs.finish({slow}));
    EXPECT_EQ(delivered.get(), (std::vector<std::string>{"first", "second", "background"}));
}

TEST(Jobs, AnOwnerThatGoesOrStartsOverGetsNothingOfItsEarlierJobs) {
    Jobs jobs(1);
    jobs.setOffScreen(true);
    Gate started, release;
    Log ran, delivered;
    // Its owner goes while it runs: it finishes unseen.
    auto running = std::make_unique<JobOwner>();
    jobs.submit(*running, [&] { started.open(); release.wait(); ran.add("running"); },
                [&](Status) { delivered.add("running"); });
    started.wait();
    running.reset();
    // Its owner goes before it begins: it never runs.
    auto queued = std::make_unique<JobOwner>();
    jobs.submit(*queued, [&] { ran.add("queued"); }, [&](Status) { delivered.add("queued"); });
    queued.reset();
    // Its owner starts over: the earlier job is dropped, the later one delivers.
    JobOwner renewed;
    jobs.submit(renewed, [&] { ran.add("before"); }, [&](Status) { delivered.add("before"); });
    renewed.renew();
    jobs.submit(renewed, [&] { ran.add("after"); }, [&](Status) { delivered.add("after"); });
    release.open();
    jobs.deliver();
    EXPECT_EQ(ran.get(), (std::vector<std::string>{"running", "after"}));
    EXPECT_EQ(delivered.get(), (std::vector<std::string>{"after"}));
    EXPECT_EQ(jobs.pending(), 0u);
}

TEST(Jobs, AnOrderedQueueRunsOneJobAtATimeInTurnWithABoundOnWhatWaits) {
    Jobs jobs(3);
    JobOwner owner;
    JobQueue queue(jobs, 2);
    Gate started, release;
    Log ran, delivered;
    std::atomic<int> inside{0}, mostInside{0};
    auto job = [&](int i, bool hold) {
        return [&, i, hold] {
            mostInside = std::max(mostInside.load(), ++inside);
            if (hold) {
                started.open();
                release.wait();
            }
            ran.add(std::to_string(i));
            --inside;
        };
    };
    auto note = [&](int i) { return [&delivered, i](Status) { delivered.add(std::to_string(i)); }; };
    queue.submit(owner, job(0, true), note(0));
    started.wait();
    // The first one runs, so it no longer counts against the bound.
    queue.submit(owner, job(1, false), note(1));
    queue.submit(owner, job(2, false), note(2));
    EXPECT_FALSE(queue.hasRoom());
    EXPECT_EQ(queue.waiting(), 2u);
    release.open();
    JobId last = 0;
    std::size_t mostWaiting = 0;
    for (int i = 3; i < 8; ++i) {
        // Waits for room: the queue never holds more than its bound.
        last = queue.submit(owner, job(i, false), note(i));
        mostWaiting = std::max(mostWaiting, queue.waiting());
    }
    EXPECT_LE(mostWaiting, 2u);
    // Finishing the last finishes every one before it, in turn.
    EXPECT_TRUE(jobs.finish({last}));
    const std::vector<std::string> inTurn{"0", "1", "2", "3", "4", "5", "6", "7"};
    EXPECT_EQ(ran.get(), inTurn);
    EXPECT_EQ(delivered.get(), inTurn);
    EXPECT_EQ(mostInside.load(), 1);
}

TEST(Jobs, HurriedJobsGoFirstAndFinishRunsWhatIsQueuedOnTheCallingThread) {
    Jobs jobs(1);
    JobOwner owner;
    Gate started, release, allRan;
    Log ran;
    holdTheWorker(jobs, owner, started, release);
    std::vector<JobId> ids;
    std::atomic<int> left{5};
    for (int i = 0; i < 5; ++i)
        ids.push_back(jobs.submit(
            owner,
            [&, i] {
                ran.add("file" + std::to_string(i));
                if (--left == 0) allRan.open();
            },
            [](Status) {}, Lane::Background));
    // A picture goes before every queued file, and the rows in view before the rest.
    jobs.submit(owner, [&] { ran.add("picture"); }, [](Status) {});
    const std::vector<JobId> inView{ids[3], ids[1]};
    jobs.hurry(inView);
    release.open();
    allRan.wait();
    EXPECT_EQ(ran.get(), (std::vector<std::string>{"picture", "file3", "file1", "file0", "file2", "file4"}));
    EXPECT_TRUE(jobs.finish(ids));

    // With the worker held again, what is finished runs here; the rest stays queued.
    Gate started2, release2;
    holdTheWorker(jobs, owner, started2, release2);
    std::thread::id where;
    bool delivered = false, otherRan = false;
    const JobId other = jobs.submit(owner, [&] { otherRan = true; }, [](Status) {});
    const JobId wanted = jobs.submit(owner, [&] { where = std::this_thread::get_id(); }, [&](Status) { delivered = true; });
    EXPECT_TRUE(jobs.finish({wanted}));
    EXPECT_TRUE(delivered);
    EXPECT_EQ(where, std::this_thread::get_id());
    EXPECT_FALSE(otherRan);
    release2.open();
    EXPECT_TRUE(jobs.finish({other}));
}

TEST(Jobs, ForEachRunsEveryItemOnceAnItemThatThrowsIncluded) {
    Jobs jobs(3);
    std::vector<std::atomic<int>> hits(200);
    jobs.forEach(hits.size(), [&](std::size_t i) {
        ++hits[i];
        if (i == 17) throw std::runtime_error("broken file");
    });
    for (std::size_t i = 0; i < hits.size(); ++i) EXPECT_EQ(hits[i].load(), 1) << i;
}

TEST(Jobs, ShutdownWithJobsInFlightDropsTheQueuedAndWaitsForTheRunning) {
    auto jobs = std::make_unique<Jobs>(1);
    JobOwner owner;
    Gate started, release, dropped;
    std::atomic<bool> runningFinished{false}, delivered{false};
    std::atomic<int> queuedRan{0};
    jobs->submit(owner, [&] { started.open(); release.wait(); runningFinished = true; }, [&](Status) { delivered = true; });
    started.wait();
    // What the queued jobs hold: it goes with the last of them.
    struct Held {
        explicit Held(Gate& g) : gone(g) {}
        ~Held() { gone.open(); }
        Gate& gone;
    };
    auto held = std::make_shared<Held>(dropped);
    for (int i = 0; i < 50; ++i) jobs->submit(owner, [&, held] { ++queuedRan; }, [&](Status) { delivered = true; });
    held.reset();
    std::thread quitting([&] { jobs.reset(); });
    // The queued jobs are dropped first; then the pool waits for the one in hand.
    dropped.wait();
    EXPECT_FALSE(runningFinished);
    release.open();
    quitting.join();
    EXPECT_TRUE(runningFinished);
    EXPECT_EQ(queuedRan.load(), 0);
    EXPECT_FALSE(delivered);
}
