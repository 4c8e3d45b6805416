// The HTTP server's connection workers. cpp-httplib keeps one worker per
// connection for as long as the connection lasts (kept alive, half sent, or
// parked in a long poll), so a fixed small pool lets a few dozen slow
// connections hold up every other request. This pool starts another thread
// whenever a connection arrives and none is idle, up to a bound; only beyond
// that bound do connections wait for a worker.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace hvsim {

class WorkerPool final : public httplib::TaskQueue {
public:
    explicit WorkerPool(std::size_t maxThreads);
    ~WorkerPool() override;
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    void enqueue(std::function<void()> fn) override;
    // Runs what is queued, then joins every thread.
    void shutdown() override;

private:
    void Work();

    const std::size_t m_maxThreads;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::function<void()>> m_jobs;
    std::vector<std::thread> m_threads;
    std::size_t m_idle = 0;
    bool m_bShutdown = false;
};

} // namespace hvsim
