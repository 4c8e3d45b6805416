// A window's thread for tests and benchmarks without a display: what a
// worker posts waits in a queue until the caller runs it.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

class PostedQueue {
public:
    // The post function a worker calls from its thread.
    std::function<void(std::function<void()>)> Post()
    {
        return [this](std::function<void()> fn) {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(fn));
            m_posted.notify_all();
        };
    }
    // The next posted function, waiting for a post when none is there.
    std::function<void()> Next()
    {
        std::unique_lock lock(m_mutex);
        m_posted.wait(lock, [this] { return !m_queue.empty(); });
        std::function<void()> fn = std::move(m_queue.front());
        m_queue.pop_front();
        return fn;
    }
    void RunNext() { Next()(); }
    // Runs what was posted until none is left.
    void RunAll()
    {
        for (;;) {
            std::function<void()> fn;
            {
                std::lock_guard lock(m_mutex);
                if (m_queue.empty())
                    return;
                fn = std::move(m_queue.front());
                m_queue.pop_front();
            }
            fn();
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_queue;
};
