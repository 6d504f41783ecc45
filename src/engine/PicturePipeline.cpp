#include "engine/PicturePipeline.h"

#include <algorithm>

namespace bb::engine {

PicturePipeline::PicturePipeline(int workers) {
    if (workers <= 0) {
        // A phone has few cores and the interface thread needs one of them; more than four
        // workers only adds memory for pictures decoded at once.
        int cores = static_cast<int>(std::thread::hardware_concurrency());
        workers = std::clamp(cores - 1, 1, 4);
    }
    m_threads.reserve(static_cast<std::size_t>(workers));
    for (int i = 0; i < workers; ++i) m_threads.emplace_back([this] { work(); });
}

PicturePipeline::~PicturePipeline() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_queue.clear();
        m_background.clear();
    }
    m_wake.notify_all();
    for (auto& t : m_threads) t.join();
}

std::uint64_t PicturePipeline::submit(Task task, CancelFlag cancel) {
    std::uint64_t id;
    {
        std::lock_guard lock(m_mutex);
        id = m_nextId++;
        m_queue.push_back({id, std::move(task), std::move(cancel), nullptr});
    }
    m_wake.notify_one();
    return id;
}

void PicturePipeline::post(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_background.push_back({0, nullptr, nullptr, std::move(job)});
    }
    m_wake.notify_one();
}

void PicturePipeline::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || !m_queue.empty() || !m_background.empty(); });
            if (m_stop) return;
            std::deque<Job>& from = m_queue.empty() ? m_background : m_queue;
            job = std::move(from.front());
            from.pop_front();
            ++(job.action ? m_runningBackground : m_running);
        }
        if (job.action) {
            try {
                job.action();
            } catch (const std::exception&) {
                // The job reports its own failures; one that throws regardless ends here.
            }
            job = {};
            {
                std::lock_guard lock(m_mutex);
                --m_runningBackground;
            }
            continue;
        }
        Finished result;
        result.id = job.id;
        if (job.cancel && job.cancel->load()) {
            result.picture = Error{"cancelled"};
        } else {
            try {
                result.picture = job.task();
            } catch (const std::exception& e) {
                // A task that throws (out of memory on a huge picture) must not end the app.
                result.picture = Error{std::string("the picture could not be made: ") + e.what()};
            }
        }
        // The task's captures go here, on the worker, not later on the interface thread.
        job = {};
        {
            std::lock_guard lock(m_mutex);
            --m_running;
            m_done.push_back(std::move(result));
        }
        m_idle.notify_all();
    }
}

void PicturePipeline::take(std::vector<Finished>& out, std::size_t max, bool waitForAll) {
    std::unique_lock lock(m_mutex);
    if (waitForAll) {
        m_idle.wait(lock, [&] { return m_queue.empty() && m_running == 0; });
        std::sort(m_done.begin(), m_done.end(), [](const Finished& a, const Finished& b) { return a.id < b.id; });
    }
    std::size_t n = std::min(max, m_done.size());
    for (std::size_t i = 0; i < n; ++i) out.push_back(std::move(m_done[i]));
    m_done.erase(m_done.begin(), m_done.begin() + static_cast<std::ptrdiff_t>(n));
}

std::size_t PicturePipeline::outstanding() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size() + m_running + m_done.size();
}

std::size_t PicturePipeline::backgroundJobs() const {
    std::lock_guard lock(m_mutex);
    return m_background.size() + m_runningBackground;
}

} // namespace bb::engine
