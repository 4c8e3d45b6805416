#include "WorkerPool.h"

namespace hvsim {

WorkerPool::WorkerPool(std::size_t maxThreads) : m_maxThreads(maxThreads == 0 ? 1 : maxThreads) {}

WorkerPool::~WorkerPool()
{
    shutdown();
}

void WorkerPool::enqueue(std::function<void()> fn)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(fn));
        // Idle workers already woken by earlier jobs are counted out by the
        // jobs queued before this one.
        if (m_idle < m_jobs.size() && m_threads.size() < m_maxThreads)
            m_threads.emplace_back([this] { Work(); });
    }
    m_cv.notify_one();
}

void WorkerPool::shutdown()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        m_bShutdown = true;
        threads.swap(m_threads);
    }
    m_cv.notify_all();
    for (std::thread &t : threads)
        t.join();
}

void WorkerPool::Work()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        ++m_idle;
        m_cv.wait(lock, [this] { return m_bShutdown || !m_jobs.empty(); });
        --m_idle;
        if (m_jobs.empty())
            return; // shutting down with nothing left to run
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

} // namespace hvsim
